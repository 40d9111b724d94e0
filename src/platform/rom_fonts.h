// The character sets that on the PC sit in the video ROM: code page 437 in
// 8 x 8 (codes 0..127, 8 bytes a glyph) and 8 x 14 (codes 0..255, 14 bytes a
// glyph). Bit 7 of a row byte is its leftmost pixel.
#pragma once
#include <cstdint>

constexpr int kRomFont8x8Glyphs = 128;
constexpr int kRomFont8x14Glyphs = 256;

const uint8_t* romFont8x8();   // 128 x 8 bytes
const uint8_t* romFont8x14();  // 256 x 14 bytes
