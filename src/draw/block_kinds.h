// What a block is drawn from: its colour, its style, and the level that picks the style.
#pragma once
#include <cstdint>

// 1 Novice, 2 Intermediate, 3 Advanced.
using Level = int16_t;
// 0..9 playing colours, 11 the grey of a complete column, 12 blank.
using BlockColor = int16_t;
// 1..22.
using BlockStyle = int16_t;
