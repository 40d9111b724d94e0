// Transparent text at any pixel position. The pen (penX, penY) moves on by
// (dx, dy) after each character and is handed back.
#pragma once
#include <cstdint>
#include <string_view>

void drawText8x8(std::string_view text, int16_t& penX, int16_t& penY, int16_t dx, int16_t dy, int16_t color);
void drawText8x14(std::string_view text, int16_t& penX, int16_t& penY, int16_t dx, int16_t dy, int16_t color);
// Where drawText8x14 finds the 8 x 14 set (readRomFontPointers stores it here).
void keepRomFont14Location(const uint8_t* font);
// font is the location of an 8 x 16 font's first glyph (fontImageLocation for the game's own).
void drawTextFont16(const uint8_t* font, std::string_view text, int16_t& penX, int16_t& penY, int16_t dx, int16_t dy,
                    int16_t color);
// Each bit of the low byte doubled: bit j becomes bits 2j + 1 and 2j.
uint16_t doubleBits(uint16_t v);
