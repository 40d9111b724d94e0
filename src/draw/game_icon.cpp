#include "draw/game_icon.h"

#include <cstddef>

#include "draw/blocks.h"
#include "draw/frames.h"
#include "platform/screen.h"

namespace {

// The art at its drawn size: the board's black well (in a grey panel where
// there is room), and in it two columns of blocks in the playing colours, the
// first higher than the second, standing in the board's white brackets. The
// painter needs a block at least 4 pixels high and wide to stay inside it.
struct IconColumn {
    int16_t x, width, blocks;  // width in pixels
};
struct IconArt {
    int16_t size;
    bool panel;
    int16_t blockHeight;  // the painter's height: the block covers one row more
    int16_t step;         // from one block's top to the next one's
    int16_t lowestBlockY;
    bool brackets;
    IconColumn columns[2];
};
// At 16 pixels the blocks overlap by their edge row, and the well's light
// bottom edge stands for the brackets.
constexpr IconArt kSmallArt{16, false, 4, 4, 10, false, {{2, 6, 3}, {9, 6, 2}}};
constexpr IconArt kLargeArt{32, true, 4, 5, 22, true, {{4, 11, 4}, {17, 11, 2}}};
// Bottom to top, as the game stacks them, one list for each column.
constexpr BlockColor kStacks[2][4] = {{2, 3, 4, 0}, {5, 9, 1, 8}};
constexpr BlockStyle kStyle = 1;

void paintArt(const IconArt& art) {
    const int16_t last = static_cast<int16_t>(art.size - 1);
    const int16_t inset = art.panel ? 2 : 0;
    if (art.panel) drawRaisedBox(0, 0, last, last, 7, 7, 15, 8);
    const auto well = static_cast<int16_t>(last - 2 * inset);
    drawRaisedBox(inset, inset, well, well, 0, 0, 8, 15);
    for (int c = 0; c < 2; ++c) {
        const IconColumn& column = art.columns[c];
        for (int16_t k = 0; k < column.blocks; ++k) {
            const auto y = static_cast<int16_t>(art.lowestBlockY - k * art.step);
            paintBlock(y, column.x, art.blockHeight, static_cast<int16_t>(column.width - 1), kStacks[c][k], kStyle, 0);
        }
        if (!art.brackets) continue;
        const int bottom = art.lowestBlockY + art.blockHeight + 1;
        const int left = column.x - 1, right = column.x + column.width;
        drawLine(left, bottom, right, bottom, 15);
        drawLine(left, bottom - 2, left, bottom, 15);
        drawLine(right, bottom - 2, right, bottom, 15);
    }
}

}  // namespace

std::vector<uint32_t> gameIconPixels(int size) {
    if (size <= 0) return {};
    const IconArt& art = size % kLargeArt.size == 0 ? kLargeArt : kSmallArt;
    // Drawn on the screen in its default colours, which is put back as it was afterwards.
    Canvas& canvas = theCanvas();
    const Canvas before = canvas;
    selectGraphicsMode();
    paintArt(art);
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[static_cast<size_t>(y) * size + x] = attributeRgb(pixelAt(x * art.size / size, y * art.size / size));
    canvas = before;
    return pixels;
}
