#include "draw/blocks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "draw/block_styles.h"
#include "draw/frames.h"
#include "platform/screen.h"

namespace {

// Half of an integer twice as large, rounded to the nearest integer, ties to the even one.
int halfRoundedToEven(int twice) {
    int floorHalf = twice >= 0 ? twice / 2 : -((1 - twice) / 2);
    if (twice % 2 == 0) return floorHalf;
    return floorHalf % 2 == 0 ? floorHalf : floorHalf + 1;
}

int positionOf(Measure m, int origin, int size) {
    switch (m.term) {
        case Term::Half: return origin + halfRoundedToEven(size + 2 * m.amount);
        case Term::HalfAt: return halfRoundedToEven(2 * origin + size + 2 * m.amount);
        case Term::Fixed:
        case Term::PlusSize: break;
    }
    return origin + m.amount;
}

int extentOf(Measure m, int size) {
    switch (m.term) {
        case Term::PlusSize: return size + m.amount;
        case Term::Half: return halfRoundedToEven(size + 2 * m.amount);
        case Term::Fixed:
        case Term::HalfAt: break;
    }
    return m.amount;
}

// The table lists the styles in order, each style's pieces together: where
// each style's pieces begin, so that a block looks at its own pieces only.
constexpr bool stylesInOrder() {
    for (std::size_t i = 1; i < kBlockPieces.size(); ++i)
        if (kBlockPieces[i].style < kBlockPieces[i - 1].style) return false;
    return true;
}
static_assert(stylesInOrder());

constexpr std::array<uint8_t, kLastStyle + 2> kFirstPieceOfStyle = [] {
    std::array<uint8_t, kLastStyle + 2> first{};
    std::size_t i = 0;
    for (int style = 0; style <= kLastStyle + 1; ++style) {
        while (i < kBlockPieces.size() && kBlockPieces[i].style < style) ++i;
        first[style] = static_cast<uint8_t>(i);
    }
    return first;
}();

constexpr int16_t kErasingStyle = 1;
constexpr BlockColor kBlank = 12;

void paintPieces(int16_t y, int16_t x, int16_t height, int16_t width, BlockColor color, BlockStyle style,
                 int16_t holeColor) {
    const int column = fillColumnFor(color);
    for (int i = kFirstPieceOfStyle[style]; i < kFirstPieceOfStyle[style + 1]; ++i) {
        const Piece& piece = kBlockPieces[i];
        const auto py = static_cast<int16_t>(positionOf(piece.y, y, height));
        const auto px = static_cast<int16_t>(positionOf(piece.x, x, width));
        const auto ph = static_cast<int16_t>(extentOf(piece.height, height));
        const auto pw = static_cast<int16_t>(extentOf(piece.width, width));
        if (style == kErasingStyle && color == kBlank) {
            // Erasing a cell: one black box, edges and all.
            drawRaisedBox(py, px, ph, pw, 0, 0, 0, 0);
            continue;
        }
        const int16_t fill = piece.fill[column] == kHole ? holeColor : piece.fill[column];
        const int16_t light = piece.look == Look::Raised ? 15 : 8;
        const int16_t dark = piece.look == Look::Raised ? 8 : 15;
        drawRaisedBox(py, px, ph, pw, fill, fill, light, dark);
    }
}

// A block's picture follows from its size, colour, style and hole colour
// alone, and from the evenness of its origin (a piece placed at a half rounds
// by it). The game paints the same few blocks over and over, each piece over
// the ones before it, so a block painted wholly on the screen is kept, and the
// next one like it is a copy of its rows.
struct BlockLook {
    int16_t height = -1, width = -1;
    BlockColor color = 0;
    BlockStyle style = 0;
    int16_t holeColor = 0;
    uint8_t evenness = 0;
    bool operator==(const BlockLook&) const = default;
};

// The pixels the look paints: a rectangle relative to the block's origin. A
// look whose pieces leave some pixels of that rectangle alone is not kept
// (`copies` false): it is painted piece by piece every time.
constexpr int kKeptPixels = 1024;
struct KeptBlock {
    BlockLook look;
    bool copies = false;
    int top = 0, left = 0, rows = 0, columns = 0;
    std::array<uint8_t, kKeptPixels> pixels{};
};

// Each look has one place, found from the look itself.
constexpr int kKeptBlocks = 256;
std::array<KeptBlock, kKeptBlocks> keptBlocks;

KeptBlock& placeOf(const BlockLook& look) {
    const unsigned mixed = static_cast<unsigned>(look.height * 31 + look.width) * 2654435761u ^
                           static_cast<unsigned>((look.color * 23 + look.style) * 131 + look.holeColor) * 40503u ^
                           look.evenness;
    return keptBlocks[(mixed ^ mixed >> 16) % kKeptBlocks];
}

// A rectangle on the canvas, corners included.
struct Area {
    int top, left, bottom, right;
};

constexpr int kMostPieces = [] {
    int most = 0;
    for (int style = kFirstStyle; style <= kLastStyle; ++style)
        most = std::max(most, kFirstPieceOfStyle[style + 1] - kFirstPieceOfStyle[style]);
    return most;
}();

// Whether the block paints every pixel of one rectangle and nothing outside
// it, and which: each piece must be 4 or more each way (a smaller one stands
// its inset outline outside itself), and the pieces together must cover the
// rectangle around them, which is checked on the grid their edges cut it into.
bool paintsWholeArea(int16_t y, int16_t x, int16_t height, int16_t width, BlockStyle style, Area& whole) {
    std::array<Area, kMostPieces> pieces;
    std::array<int, 2 * kMostPieces> rowEdges, columnEdges;
    int count = 0;
    for (int i = kFirstPieceOfStyle[style]; i < kFirstPieceOfStyle[style + 1]; ++i, ++count) {
        const Piece& piece = kBlockPieces[i];
        const int top = positionOf(piece.y, y, height), left = positionOf(piece.x, x, width);
        const int bottom = top + extentOf(piece.height, height), right = left + extentOf(piece.width, width);
        if (bottom - top < 4 || right - left < 4) return false;
        pieces[count] = {top, left, bottom, right};
        rowEdges[2 * count] = top, rowEdges[2 * count + 1] = bottom + 1;
        columnEdges[2 * count] = left, columnEdges[2 * count + 1] = right + 1;
    }
    if (count == 0) return false;
    whole = pieces[0];
    for (int i = 1; i < count; ++i)
        whole = {std::min(whole.top, pieces[i].top), std::min(whole.left, pieces[i].left),
                 std::max(whole.bottom, pieces[i].bottom), std::max(whole.right, pieces[i].right)};
    std::sort(rowEdges.begin(), rowEdges.begin() + 2 * count);
    std::sort(columnEdges.begin(), columnEdges.begin() + 2 * count);
    for (int r = 0; r + 1 < 2 * count; ++r) {
        if (rowEdges[r] == rowEdges[r + 1]) continue;
        for (int c = 0; c + 1 < 2 * count; ++c) {
            if (columnEdges[c] == columnEdges[c + 1]) continue;
            bool covered = false;
            for (int i = 0; i < count && !covered; ++i)
                covered = pieces[i].top <= rowEdges[r] && pieces[i].bottom >= rowEdges[r + 1] - 1 &&
                          pieces[i].left <= columnEdges[c] && pieces[i].right >= columnEdges[c + 1] - 1;
            if (!covered) return false;
        }
    }
    return true;
}

// What paintsWholeArea finds for a size, style and evenness, the area taken
// from the block's origin: found once for each, as most blocks of a round
// share one shape.
struct BlockShape {
    int16_t height = -1, width = -1;
    BlockStyle style = 0;
    uint8_t evenness = 0;
    bool whole = false;
    Area area{};
};
std::array<BlockShape, 64> shapes;

const BlockShape& shapeOf(int16_t y, int16_t x, const BlockLook& look) {
    BlockShape& shape =
        shapes[static_cast<unsigned>(look.style * 4 + look.evenness + look.height * 7 + look.width * 13) %
               shapes.size()];
    if (shape.height == look.height && shape.width == look.width && shape.style == look.style &&
        shape.evenness == look.evenness)
        return shape;
    shape.height = look.height, shape.width = look.width, shape.style = look.style, shape.evenness = look.evenness;
    Area area{};
    shape.whole = paintsWholeArea(y, x, look.height, look.width, look.style, area);
    shape.area = {area.top - y, area.left - x, area.bottom - y, area.right - x};
    return shape;
}

// Paints the block, and keeps what it painted when that is one whole
// rectangle on the screen.
void paintAndKeep(KeptBlock& kept, int16_t y, int16_t x, int16_t holeColor) {
    const BlockLook& look = kept.look;
    paintPieces(y, x, look.height, look.width, look.color, look.style, holeColor);
    kept.copies = false;
    const BlockShape& shape = shapeOf(y, x, look);
    const int rows = shape.area.bottom - shape.area.top + 1, columns = shape.area.right - shape.area.left + 1;
    if (!shape.whole || rows * columns > kKeptPixels) return;
    const int top = y + shape.area.top, left = x + shape.area.left;
    if (top < 0 || left < 0 || top + rows > kScreenHeight || left + columns > kScreenWidth) {
        kept.look = BlockLook{};  // partly off the screen: another like it may yet be kept
        return;
    }
    const uint8_t* row = &theCanvas().pixels[top * kScreenWidth + left];
    for (int k = 0; k < rows; ++k, row += kScreenWidth) std::memcpy(&kept.pixels[k * columns], row, columns);
    kept.top = shape.area.top;
    kept.left = shape.area.left;
    kept.rows = rows;
    kept.columns = columns;
    kept.copies = true;
}

// The kept picture at the block's origin, if all of it lands on the screen.
bool copyKept(const KeptBlock& kept, int16_t y, int16_t x) {
    const int top = y + kept.top, left = x + kept.left;
    if (!kept.copies || top < 0 || left < 0 || top + kept.rows > kScreenHeight || left + kept.columns > kScreenWidth)
        return false;
    Canvas& canvas = theCanvas();
    copyRows(&canvas.pixels[top * kScreenWidth + left], kept.pixels.data(), kept.rows, kept.columns);
    ++canvas.changes;
    return true;
}

}  // namespace

void paintBlock(int16_t y, int16_t x, int16_t height, int16_t width, BlockColor color, BlockStyle style,
                int16_t holeColor) {
    if (style < kFirstStyle || style > kLastStyle) return;
    const BlockLook look{height, width, color, style, holeColor, static_cast<uint8_t>((y & 1) << 1 | (x & 1))};
    KeptBlock& kept = placeOf(look);
    if (kept.look == look) {
        if (!copyKept(kept, y, x)) paintPieces(y, x, height, width, color, style, holeColor);
        return;
    }
    kept.look = look;
    paintAndKeep(kept, y, x, holeColor);
}

void forgetKeptBlocks() { keptBlocks.fill(KeptBlock{}); }

bool blockStylePaints(int16_t y, int16_t x, int16_t height, int16_t width, BlockStyle style, int px, int py) {
    for (const Piece& piece : kBlockPieces) {
        if (piece.style != style) continue;
        const int top = positionOf(piece.y, y, height);
        const int left = positionOf(piece.x, x, width);
        if (py >= top && py <= top + extentOf(piece.height, height) && px >= left &&
            px <= left + extentOf(piece.width, width))
            return true;
    }
    return false;
}

BlockStyle blockStyleFor(Level level, BlockColor color, int16_t round) {
    return static_cast<BlockStyle>(level == 3 && color != 12 ? round + 11 : round);
}
