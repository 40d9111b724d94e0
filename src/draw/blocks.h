// The block painter and its 22 styles.
#pragma once
#include <cstdint>

#include "draw/block_kinds.h"

void paintBlock(int16_t y, int16_t x, int16_t height, int16_t width, BlockColor color, BlockStyle style, int16_t holeColor);
// Whether a piece of the style paints the pixel (px, py) of a block at that rectangle.
bool blockStylePaints(int16_t y, int16_t x, int16_t height, int16_t width, BlockStyle style, int px, int py);
// The style of a block: the round, plus 11 at Advanced unless the colour is blank (12).
BlockStyle blockStyleFor(Level level, BlockColor color, int16_t round);
