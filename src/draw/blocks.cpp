/*
 * Turns the rows of the style table into boxes on the screen. Painting looks up a style's run of
 * pieces, works out each piece's position and extent from the block's rectangle, picks its fill by
 * colour and draws the pieces in table order, so later ones cover earlier ones. The pixel test
 * uses the same geometry and so agrees with what was painted.
 */
#include "draw/blocks.h"

#include <cstddef>

#include "draw/block_styles.h"
#include "draw/frames.h"

namespace {

// Half of an integer twice as large, rounded to the nearest integer, ties to the even one.
int halfRoundedToEven(int twice) {
    // Division truncates toward zero, so negatives are shifted to get a true floor: -3 gives -2.
    int floorHalf = twice >= 0 ? twice / 2 : -((1 - twice) / 2);
    if (twice % 2 == 0) return floorHalf;
    // Only ties get here: 25 gives 12, 27 gives 14.
    return floorHalf % 2 == 0 ? floorHalf : floorHalf + 1;
}

int positionOf(Measure m, int origin, int size) {
    switch (m.term) {
        case Term::Half: return origin + halfRoundedToEven(size + 2 * m.amount);
        // The origin is rounded along with the half, so its parity decides ties: size 55 at origin
        // 11 gives 38 here, but 39 under Half.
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

// Style s owns the pieces from entry s up to entry s + 1; the extra last entry holds the table's
// size and closes style 22.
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

}  // namespace

void paintBlock(int16_t y, int16_t x, int16_t height, int16_t width, BlockColor color, BlockStyle style,
                int16_t holeColor) {
    // Also keeps the style and style + 1 lookups below inside the index.
    if (style < kFirstStyle || style > kLastStyle) return;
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
        // A sunken piece is a raised box with its light and dark edges swapped.
        const int16_t light = piece.look == Look::Raised ? 15 : 8;
        const int16_t dark = piece.look == Look::Raised ? 8 : 15;
        drawRaisedBox(py, px, ph, pw, fill, fill, light, dark);
    }
}

bool blockStylePaints(int16_t y, int16_t x, int16_t height, int16_t width, BlockStyle style, int px, int py) {
    for (const Piece& piece : kBlockPieces) {
        if (piece.style != style) continue;
        const int top = positionOf(piece.y, y, height);
        const int left = positionOf(piece.x, x, width);
        // Bounds are inclusive because a box covers one pixel more than its extent each way.
        if (py >= top && py <= top + extentOf(piece.height, height) && px >= left &&
            px <= left + extentOf(piece.width, width))
            return true;
    }
    return false;
}

BlockStyle blockStyleFor(Level level, BlockColor color, int16_t round) {
    // Round 4 at level 3 gives style 15, while a blank stays at 4.
    return static_cast<BlockStyle>(level == 3 && color != 12 ? round + 11 : round);
}
