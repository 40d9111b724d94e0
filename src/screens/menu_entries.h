// What the main menu and the level menu share: entry texts at x 240 in
// colour 8, a highlight bar framing each entry from four pixels above its text,
// and the two-step flash of the chosen entry.
#pragma once
#include <cstdint>
#include <string_view>

struct MenuLayout {
    int16_t firstTextY;  // text y of entry 1
    int16_t spacing;     // pixels from one entry to the next
};

int16_t menuTextY(const MenuLayout& layout, int16_t entry);
void drawMenuEntryText(const MenuLayout& layout, int16_t entry, std::string_view text, int16_t color);
void drawMenuBar(const MenuLayout& layout, int16_t entry);
// Paints the bar in the face colour, which takes it away.
void eraseMenuBar(const MenuLayout& layout, int16_t entry);
// Yellow text in a pressed bar, 0.2 s, then the normal text in a raised bar, 0.2 s.
void flashMenuEntry(const MenuLayout& layout, int16_t entry, std::string_view text);
