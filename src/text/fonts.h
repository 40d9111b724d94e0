// Where the three fonts are, and loading the game's own font "zobl.fnt".
#pragma once
#include <cstdint>

constexpr int kFontBufferBytes = 12290;

extern const uint8_t* romFont14Location;
extern const uint8_t* fontImageLocation;

// Locates the 8 x 14 character set and the current graphics font.
void readRomFontPointers(const uint8_t*& romFont14, const uint8_t*& graphicsFont);
// The font set-up of start-up: locations, the zeroed buffer, "zobl.fnt" loaded into it.
void setUpFonts();
