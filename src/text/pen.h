// The pen of every text operation: each character's cell is drawn at the pen,
// then the pen moves on by (dx, dy); the final pen goes back to the caller.
#pragma once
#include <cstdint>
#include <string_view>

template <typename DrawCell>
void drawCellsAtPen(std::string_view text, int16_t& penX, int16_t& penY, int16_t dx, int16_t dy, DrawCell drawCell) {
    int16_t x = penX, y = penY;
    for (unsigned char code : text) {
        drawCell(code, x, y);
        x = static_cast<int16_t>(x + dx);
        y = static_cast<int16_t>(y + dy);
    }
    penX = x;
    penY = y;
}
