#include "screens/title_cells.h"

#include "draw/block_symbols.h"
#include "model/symbol_switch.h"
#include "platform/clock.h"

namespace {

// A random integer 0 .. count - 1.
int16_t randomBelow(int count) { return static_cast<int16_t>(randomNumber() * static_cast<double>(count)); }

int16_t cellRow(int16_t cell) { return static_cast<int16_t>((cell - 1) / kTitleColumns); }
int16_t cellColumn(int16_t cell) { return static_cast<int16_t>((cell - 1) % kTitleColumns); }

}  // namespace

TitleOrder buildTitleOrder() {
    TitleOrder order{};
    std::array<bool, kTitleCells + 1> used{};
    for (int16_t& entry : order) {
        int16_t cell;
        do {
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
    for (int16_t cell : order) paintTitleCell(cell, randomBelow(10), style);
}

void paintTitleGrey(const TitleOrder& order, BlockStyle style) {
    for (int16_t cell : order) {
        if (!isCentralTitleCell(cell)) paintTitleCell(cell, 11, style);
    }
}
