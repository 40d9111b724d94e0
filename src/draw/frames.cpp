#include "draw/frames.h"

#include <algorithm>

#include "platform/screen.h"

namespace {

// Whether drawRaisedBox may paint the box a row at a time: wholly on the
// screen, its inset outline too, and the outline's rows inside the box and
// painted over by its top and bottom edges where they meet them (a box 8 or
// more high, or 4 or more each way: the outline's corners cross over under 8,
// and on a box under 4 wide its columns stand outside the box).
bool paintsByRows(int left, int top, int right, int bottom) {
    const int width = right - left, height = bottom - top;
    const int insetLeft = std::min(left + 4, right - 4), insetRight = std::max(left + 4, right - 4);
    return width >= 1 && (height >= 8 || (height >= 4 && width >= 4)) && top >= 0 && bottom < kScreenHeight &&
           std::min(left, insetLeft) >= 0 && std::max(right, insetRight) < kScreenWidth;
}

// drawRaisedBox's pixels, each row as the fill and the lines leave it, at a
// fraction of the cost: the inside of every row, then the inset outline over
// it, then the edges over both, each part through the stores it needs.
void paintRaisedBoxByRows(int left, int top, int right, int bottom, int16_t fillColor, int16_t insetColor,
                          int16_t topLeftColor, int16_t bottomRightColor) {
    const auto fill = static_cast<uint8_t>(fillColor & 15), inset = static_cast<uint8_t>(insetColor & 15);
    const auto topLeft = static_cast<uint8_t>(topLeftColor & 15);
    const auto bottomRight = static_cast<uint8_t>(bottomRightColor & 15);
    const int insetTop = std::min(top + 4, bottom - 4), insetBottom = std::max(top + 4, bottom - 4);
    const int insetLeft = std::min(left + 4, right - 4), insetRight = std::max(left + 4, right - 4);
    // An inset of the fill's colour inside the box is already there.
    const bool insetShows = inset != fill || insetLeft < left || insetRight > right;
    Canvas& canvas = theCanvas();
    uint8_t* const topRow = &canvas.pixels[top * kScreenWidth];
    auto rowAt = [topRow, top](int y) { return topRow + (y - top) * kScreenWidth; };
    fillRows(rowAt(top + 1) + left + 1, bottom - top - 1, right - left - 1, fill);
    // The outline's parts on the top and bottom rows are under the edges.
    if (insetShows) {
        for (int y : {insetTop, insetBottom})
            if (y > top && y < bottom) fillPixels(rowAt(y) + insetLeft, insetRight - insetLeft + 1, inset);
        const int first = std::max(insetTop + 1, top + 1), last = std::min(insetBottom - 1, bottom - 1);
        if (first <= last) {
            fillColumn(rowAt(first) + insetLeft, last - first + 1, inset);
            fillColumn(rowAt(first) + insetRight, last - first + 1, inset);
        }
    }
    fillPixels(topRow + left, right - left, topLeft);
    topRow[right] = bottomRight;
    for (uint8_t *row = rowAt(top + 1), *end = rowAt(bottom); row < end; row += kScreenWidth) {
        row[left] = topLeft;
        row[right] = bottomRight;
    }
    fillPixels(rowAt(bottom) + left, right - left + 1, bottomRight);
    ++canvas.changes;
}

}  // namespace

// Every shape is a fixed sequence of lines; later lines overwrite earlier ones,
// which is what decides the corner pixels.

void drawBevelFrame(int16_t y, int16_t x, int16_t height, int16_t width, int16_t topLeftColor,
                    int16_t bottomRightColor) {
    const int right = x + width, bottom = y + height;
    drawLine(x, y, right, y, topLeftColor);
    drawLine(x, y, x, bottom, topLeftColor);
    drawLine(right, y, right, bottom, bottomRightColor);
    drawLine(x, bottom, right, bottom, bottomRightColor);
}

void drawRaisedBox(int16_t y, int16_t x, int16_t height, int16_t width, int16_t fillColor, int16_t insetColor,
                   int16_t topLeftColor, int16_t bottomRightColor) {
    const int right = x + width, bottom = y + height;
    if (paintsByRows(x, y, right, bottom)) {
        paintRaisedBoxByRows(x, y, right, bottom, fillColor, insetColor, topLeftColor, bottomRightColor);
        return;
    }
    fillBox(x, y, right, bottom, fillColor);
    // The inset outline sits 4 pixels in from each edge; on a piece smaller than
    // 8 pixels its corners simply cross over (and on one under 4 pixels it stands
    // outside the piece), which the cursor posts rely on.
    drawBoxOutline(x + 4, y + 4, right - 4, bottom - 4, insetColor);
    drawLine(x, y, right - 1, y, topLeftColor);
    drawLine(x, y, x, bottom, topLeftColor);
    drawLine(right, y, right, bottom, bottomRightColor);
    drawLine(x, bottom, right, bottom, bottomRightColor);
}

void drawGroovedFrame(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t lightColor, int16_t midColor,
                      int16_t darkColor) {
    // Sides first, from the outside in: a light outer bevel, a mid line, then a
    // reversed two-pixel inner bevel.
    const int16_t leftColors[4] = {lightColor, midColor, darkColor, darkColor};
    const int16_t rightColors[4] = {darkColor, midColor, lightColor, lightColor};
    for (int i = 1; i <= 4; ++i) {
        drawLine(left + i, top + i, left + i, bottom - i, leftColors[i - 1]);
        drawLine(right - i, top + i, right - i, bottom - i, rightColors[i - 1]);
    }
    // The uneven ends of the top and bottom lines give the corners their mitre.
    drawLine(left + 1, top + 1, right - 2, top + 1, lightColor);
    drawLine(left + 2, top + 2, right - 3, top + 2, midColor);
    drawLine(left + 3, top + 3, right - 5, top + 3, darkColor);
    drawLine(left + 1, bottom - 1, right - 1, bottom - 1, darkColor);
    drawLine(left + 3, bottom - 2, right - 2, bottom - 2, midColor);
    drawLine(left + 5, bottom - 3, right - 3, bottom - 3, lightColor);
}
