#include "draw/block_symbols.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "draw/block_styles.h"
#include "draw/blocks.h"
#include "platform/screen.h"

namespace {

using SymbolArt = std::array<std::string_view, kSymbolHeight>;

// Ten outlines, one for each playing colour; '#' is ink.
constexpr std::array<SymbolArt, 10> kSymbolArt = {{
    // 0: a disc
    {"..#####..", ".#######.", "#########", "#########", "#########", ".#######.", "..#####.."},
    // 1: an upright bar
    {"...###...", "...###...", "...###...", "...###...", "...###...", "...###...", "...###..."},
    // 2: a flat bar
    {".........", ".........", "#########", "#########", "#########", ".........", "........."},
    // 3: a triangle pointing up
    {"....#....", "...###...", "...###...", "..#####..", ".#######.", ".#######.", "#########"},
    // 4: a triangle pointing down
    {"#########", ".#######.", ".#######.", "..#####..", "...###...", "...###...", "....#...."},
    // 5: a diamond
    {"....#....", "...###...", "..#####..", ".#######.", "..#####..", "...###...", "....#...."},
    // 6: a plus
    {"...###...", "...###...", "#########", "#########", "#########", "...###...", "...###..."},
    // 7: a cross
    {"##.....##", ".##...##.", "..##.##..", "...###...", "..##.##..", ".##...##.", "##.....##"},
    // 8: a hollow square
    {"#########", "#########", "##.....##", "##.....##", "##.....##", "#########", "#########"},
    // 9: an hourglass
    {"#########", ".#######.", "..#####..", "...###...", "..#####..", ".#######.", "#########"},
}};

constexpr int16_t kBlack = 0;
constexpr int16_t kWhite = 15;
// What a shape needs to be made out against its surroundings.
constexpr double kClearContrast = 3.0;

// Relative luminance of an attribute under the palette in force.
double luminanceOf(int attribute) {
    const uint32_t rgb = attributeRgb(attribute);
    auto linear = [](uint32_t channel) {
        const double c = static_cast<double>(channel & 0xFF) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb >> 16) + 0.7152 * linear(rgb >> 8) + 0.0722 * linear(rgb);
}

double contrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Whether (column, row) of the art is a pixel just outside the strokes: what
// the eye reads the outline against.
bool besideInk(BlockColor color, int column, int row) {
    if (symbolInkAt(color, column, row)) return false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (symbolInkAt(color, column + dx, row + dy)) return true;
    return false;
}

}  // namespace

bool symbolInkAt(BlockColor color, int column, int row) {
    if (color < 0 || color > 9 || column < 0 || column >= kSymbolWidth || row < 0 || row >= kSymbolHeight)
        return false;
    return kSymbolArt[static_cast<size_t>(color)][static_cast<size_t>(row)][static_cast<size_t>(column)] == '#';
}

int16_t symbolLeft(int16_t x, int16_t width) { return static_cast<int16_t>(x + (width - (kSymbolWidth - 1)) / 2); }
int16_t symbolTop(int16_t y, int16_t height) { return static_cast<int16_t>(y + (height - (kSymbolHeight - 1)) / 2); }

// Each ink is scored by the pixels around the strokes it stands out from (a
// contrast ratio of 3 or more, as a shape needs to be made out), then by how
// far it stands out from all of them; ties go to black.
int16_t symbolInkFor(int16_t y, int16_t x, int16_t height, int16_t width, BlockColor color) {
    const int left = symbolLeft(x, width);
    const int top = symbolTop(y, height);
    int clearOfBlack = 0, clearOfWhite = 0;
    double spreadFromBlack = 0, spreadFromWhite = 0;
    for (int row = -1; row <= kSymbolHeight; ++row)
        for (int column = -1; column <= kSymbolWidth; ++column) {
            if (!besideInk(color, column, row)) continue;
            const double l = luminanceOf(pixelAt(left + column, top + row));
            clearOfBlack += contrastRatio(l, luminanceOf(kBlack)) >= kClearContrast;
            clearOfWhite += contrastRatio(l, luminanceOf(kWhite)) >= kClearContrast;
            spreadFromBlack += std::log(contrastRatio(l, luminanceOf(kBlack)));
            spreadFromWhite += std::log(contrastRatio(l, luminanceOf(kWhite)));
        }
    if (clearOfBlack != clearOfWhite) return clearOfWhite > clearOfBlack ? kWhite : kBlack;
    return spreadFromWhite > spreadFromBlack ? kWhite : kBlack;
}

void drawBlockSymbol(int16_t y, int16_t x, int16_t height, int16_t width, BlockColor color, BlockStyle style) {
    if (color < 0 || color > 9 || style < kFirstStyle || style > kLastStyle) return;
    const int16_t ink = symbolInkFor(y, x, height, width, color);
    const int16_t keyline = ink == kBlack ? kWhite : kBlack;
    const int left = symbolLeft(x, width);
    const int top = symbolTop(y, height);
    // Where a stroke runs beside something as light or dark as itself (an
    // edge, the other half of a block), a pixel of the other ink keeps the
    // outline apart; only on pixels the block's own pieces paint, so that
    // painting the block again leaves no trace of the symbol.
    for (int row = -1; row <= kSymbolHeight; ++row)
        for (int column = -1; column <= kSymbolWidth; ++column) {
            const int px = left + column, py = top + row;
            if (!besideInk(color, column, row) || !blockStylePaints(y, x, height, width, style, px, py)) continue;
            if (contrastRatio(luminanceOf(pixelAt(px, py)), luminanceOf(ink)) < kClearContrast)
                setPixel(px, py, keyline);
        }
    for (int row = 0; row < kSymbolHeight; ++row)
        for (int column = 0; column < kSymbolWidth; ++column)
            if (symbolInkAt(color, column, row)) setPixel(left + column, top + row, ink);
}

void paintPlayingBlock(int16_t y, int16_t x, int16_t height, int16_t width, BlockColor color, BlockStyle style,
                       int16_t holeColor, bool withSymbol) {
    paintBlock(y, x, height, width, color, style, holeColor);
    if (withSymbol) drawBlockSymbol(y, x, height, width, color, style);
}
