/*
 * Places and paints menu entries from a MenuLayout. menuTextY turns an entry number into a pixel
 * row, and both text and bar start from it, so they stay aligned when a layout changes.
 */
#include "screens/menu_entries.h"

#include "draw/frames.h"
#include "platform/clock.h"
#include "screens/screen_text.h"

namespace {

constexpr int16_t kEntryX = 240;
constexpr int16_t kTextColor = 8;
constexpr int16_t kFaceColor = 7;

void drawBarFrame(const MenuLayout& layout, int16_t entry, int16_t topLeftColor, int16_t bottomRightColor) {
    drawBevelFrame(static_cast<int16_t>(menuTextY(layout, entry) - 4), kEntryX, 20, 180, topLeftColor,
                   bottomRightColor);
}

}  // namespace

// Entries count from 1: with {97, 30}, entry 3 has its text at 97 + 30 * 2 = 157 and its bar at
// 153.
int16_t menuTextY(const MenuLayout& layout, int16_t entry) {
    return static_cast<int16_t>(layout.firstTextY + layout.spacing * (entry - 1));
}

void drawMenuEntryText(const MenuLayout& layout, int16_t entry, std::string_view text, int16_t color) {
    drawText8x14At(text, kEntryX, menuTextY(layout, entry), 8, color);
}

void drawMenuBar(const MenuLayout& layout, int16_t entry) { drawBarFrame(layout, entry, 15, 8); }

void eraseMenuBar(const MenuLayout& layout, int16_t entry) { drawBarFrame(layout, entry, kFaceColor, kFaceColor); }

void flashMenuEntry(const MenuLayout& layout, int16_t entry, std::string_view text) {
    drawMenuEntryText(layout, entry, text, 14);
    drawBarFrame(layout, entry, 8, 15);
    waitSeconds(0.2f);
    // Glyphs paint only their set bits, so the same text at the same spot is recoloured without
    // clearing anything.
    drawMenuEntryText(layout, entry, text, kTextColor);
    drawBarFrame(layout, entry, 15, 8);
    waitSeconds(0.2f);
}
