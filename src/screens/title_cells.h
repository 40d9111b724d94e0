// The grid of blocks behind the opening title: 170 cells, 10 columns by 17 rows,
// filled in a random order, first in colour and then in grey around the title.
#pragma once
#include <array>
#include <cstdint>

#include "model/game_state.h"

constexpr int kTitleColumns = 10;
constexpr int kTitleRows = 17;
constexpr int kTitleCells = kTitleColumns * kTitleRows;
// Columns 2 to 7 of rows 3 to 13 lie under the grey title panel.
constexpr int kCentralTitleCells = 6 * 11;

// Each pass paints its cells one after another over this long, so the fill
// is seen cell by cell as the PC's painter showed it.
constexpr double kTitlePassSeconds = 0.5;

// Cell numbers 1..170 in the order they are painted.
using TitleOrder = std::array<int16_t, kTitleCells>;

// A random permutation: each entry is drawn at random until a cell not yet used comes up.
TitleOrder buildTitleOrder();
bool isCentralTitleCell(int16_t cell);
// Top-left corner of a cell's 56 x 16 block.
int16_t titleCellX(int16_t cell);
int16_t titleCellY(int16_t cell);
void paintTitleCell(int16_t cell, BlockColor color, BlockStyle style);
// Pass 1: every cell in a random playing colour drawn anew for each block,
// one cell at a time over kTitlePassSeconds.
void paintTitleColors(const TitleOrder& order, BlockStyle style);
// Pass 2: every cell outside the title panel in grey, paced the same way.
void paintTitleGrey(const TitleOrder& order, BlockStyle style);
