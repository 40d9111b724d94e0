// Where the three fonts are, and loading the game's own font "zobl.fnt".
#pragma once
#include <cstdint>

constexpr int kFontBufferBytes = 12290;

extern const uint8_t* romFont14Location;
extern const uint8_t* fontImageLocation;

// Locates the 8 x 14 character set and the current graphics font.
void readRomFontPointers(const uint8_t*& romFont14, const uint8_t*& graphicsFont);
// Loads the data of "zobl.fnt" (current folder) into buffer, which holds
// kFontBufferBytes. A missing file is error 53; a short header, a tag other than
// 0xFD, fewer data bytes than the header says or more than the buffer holds are
// error 54. Each failure is raised, and when the handler returns the load starts over.
void loadFontImage(uint8_t* buffer);
// The font set-up of start-up: locations, the zeroed buffer, "zobl.fnt" loaded into it.
void setUpFonts();
