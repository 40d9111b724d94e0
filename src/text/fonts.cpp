#include "text/fonts.h"

#include "platform/rom_fonts.h"

const uint8_t* romFont14Location = nullptr;
const uint8_t* fontImageLocation = nullptr;

namespace {
uint8_t fontBuffer[kFontBufferBytes] = {};
}

void readRomFontPointers(const uint8_t*& romFont14, const uint8_t*& graphicsFont) {
    romFont14 = romFont8x14();
    graphicsFont = romFont8x8();
}

// Not loaded from the file yet.
void setUpFonts() {
    readRomFontPointers(romFont14Location, fontImageLocation);
    fontImageLocation = fontBuffer;
}
