// Enlarged lettering built from the 8 x 14 character set and the game's own font.
// The pen (x, y) moves on by (dx, dy) after each character and is handed back.
#pragma once
#include <cstdint>
#include <string_view>

void drawWideText(std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy, int16_t color);
void drawTallWideText(std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy, int16_t color);
void drawSlantedText(std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy, int16_t color);
void drawTallWideDigits(std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy, int16_t color);
void drawBlockText(std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy, int16_t faceColor,
                   int16_t shadowColor);
