/*
 * Fills a grid of blocks in random order at a steady pace. buildTitleOrder makes a permutation of
 * the cell numbers, and the painting passes walk it, turning each number into the row and column
 * that place its block. Each pass makes its own PassPacer, whose clock starts at construction.
 */
#include "screens/title_cells.h"

#include "draw/block_symbols.h"
#include "model/symbol_switch.h"
#include "platform/clock.h"

namespace {

// A random integer 0 .. count - 1.
int16_t randomBelow(int count) { return static_cast<int16_t>(randomNumber() * static_cast<double>(count)); }

// Cells count from 1 along the rows: cell 33 gives 32 / 10 = row 3 and 32 % 10 = column 2.
int16_t cellRow(int16_t cell) { return static_cast<int16_t>((cell - 1) / kTitleColumns); }
int16_t cellColumn(int16_t cell) { return static_cast<int16_t>((cell - 1) % kTitleColumns); }

// Spreads count steps evenly over a pass: each step waits for its own moment
// from the start, so a slow display shows several cells at once and the pass
// still ends on time.
struct PassPacer {
    double start = steadySeconds();
    int count;
    int done = 0;
    // The double comes first, so the division does not truncate: of 170 steps, the 85th waits
    // until start + 0.25 s.
    void stepDone() { waitUntilSteady(start + kTitlePassSeconds * ++done / count); }
};

}  // namespace

TitleOrder buildTitleOrder() {
    TitleOrder order{};
    std::array<bool, kTitleCells + 1> used{};
    for (int16_t& entry : order) {
        int16_t cell;
        do {
            // A free cell is always left, as there are as many entries as cells; the last entry
            // needs about 170 draws on average.
            cell = static_cast<int16_t>(randomBelow(kTitleCells) + 1);
        } while (used[cell]);
        used[cell] = true;
        entry = cell;
    }
    return order;
}

bool isCentralTitleCell(int16_t cell) {
    int16_t row = cellRow(cell);
    int16_t column = cellColumn(cell);
    return column >= 2 && column <= 7 && row >= 3 && row <= 13;
}

int16_t titleCellX(int16_t cell) { return static_cast<int16_t>(34 + 57 * cellColumn(cell)); }
int16_t titleCellY(int16_t cell) { return static_cast<int16_t>(32 + 17 * cellRow(cell)); }

void paintTitleCell(int16_t cell, BlockColor color, BlockStyle style) {
    paintPlayingBlock(titleCellY(cell), titleCellX(cell), 16, 56, color, style, 0, symbolsOn != 0);
}

void paintTitleColors(const TitleOrder& order, BlockStyle style) {
    PassPacer pacer{.count = kTitleCells};
    for (int16_t cell : order) {
        paintTitleCell(cell, randomBelow(10), style);
        pacer.stepDone();
    }
}

void paintTitleGrey(const TitleOrder& order, BlockStyle style) {
    // The count must match what isCentralTitleCell lets through, 170 - 66 = 104, or the pass would
    // not last kTitlePassSeconds.
    PassPacer pacer{.count = kTitleCells - kCentralTitleCells};
    for (int16_t cell : order) {
        if (isCentralTitleCell(cell)) continue;
        paintTitleCell(cell, 11, style);
        pacer.stepDone();
    }
}
