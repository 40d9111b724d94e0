#include "platform/rom_fonts.h"

// Blank character sets until the drawn ones land.
namespace {
const uint8_t blank8[kRomFont8x8Glyphs * 8] = {};
const uint8_t blank14[kRomFont8x14Glyphs * 14] = {};
}  // namespace

const uint8_t* romFont8x8() { return blank8; }
const uint8_t* romFont8x14() { return blank14; }
