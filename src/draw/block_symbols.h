// The colour-blind aid: every playing colour has a small shape of its own,
// drawn in the middle of its blocks, so that the board can be read without
// telling the colours apart.
#pragma once
#include <cstdint>

#include "draw/block_kinds.h"

// A symbol is 9 pixels wide and 7 high: about square on the tall pixels of the
// 640 x 350 screen.
constexpr int kSymbolWidth = 9;
constexpr int kSymbolHeight = 7;

// Whether the symbol of a playing colour 0..9 has ink at (column, row) of its
// 9 x 7 art; false for any other colour or outside the art.
bool symbolInkAt(BlockColor color, int column, int row);

// Where a symbol goes in a block: centred in the block's rectangle.
int16_t symbolLeft(int16_t x, int16_t width);
int16_t symbolTop(int16_t y, int16_t height);

// Black (0) or white (15): the one that stands out more against what is on
// the screen around the symbol's strokes in this block.
int16_t symbolInkFor(int16_t y, int16_t x, int16_t height, int16_t width, BlockColor color);

// Draws the symbol of colour 0..9 into the block of that style already
// painted at that rectangle, with a keyline of the other ink where a stroke
// would run into something as light or dark as itself; other colours (the
// grey of a complete column, a blank) get none. Every pixel it sets is one
// the block's pieces paint.
void drawBlockSymbol(int16_t y, int16_t x, int16_t height, int16_t width, BlockColor color, BlockStyle style);

// paintBlock, then the colour's symbol when withSymbol is set: how every block
// of the playing colours is painted.
void paintPlayingBlock(int16_t y, int16_t x, int16_t height, int16_t width, BlockColor color, BlockStyle style,
                       int16_t holeColor, bool withSymbol);
