// The colour-blind symbols on the headless screen: each reads apart from the
// other nine in every style, stands out from what is around it, goes with its
// block, and comes back with every screen that puts back what it covered.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "draw/block_symbols.h"
#include "draw/blocks.h"
#include "errors/error_screen.h"
#include "model/game_state.h"
#include "model/symbol_switch.h"
#include "outcome/outcome.h"
#include "platform/headless/headless.h"
#include "platform/screen.h"
#include "screens/dialogs.h"
#include "screens/menus.h"
#include "support/modal_script.h"
#include "text/fonts.h"

namespace {

constexpr int16_t kBlockY = 100, kBlockX = 200, kH = 16, kW = 56;

void useGamePalette() {
    setPaletteEntry(2, 28);
    setPaletteEntry(6, 52);
    setPaletteEntry(12, 39);
    setPaletteEntry(14, 54);
}

double luminance(int attribute) {
    const uint32_t rgb = attributeRgb(attribute);
    auto linear = [](uint32_t v) {
        const double c = (v & 0xFF) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb >> 16) + 0.7152 * linear(rgb >> 8) + 0.0722 * linear(rgb);
}

double contrast(int a, int b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The symbol's box with a pixel's margin: everything a symbol may touch.
constexpr int kBoxW = kSymbolWidth + 2, kBoxH = kSymbolHeight + 2;
using BoxMask = std::array<bool, kBoxW * kBoxH>;

int boxLeft(int16_t x) { return symbolLeft(x, kW) - 1; }
int boxTop(int16_t y) { return symbolTop(y, kH) - 1; }

bool insideBox(int px, int py, int16_t y, int16_t x) {
    return px >= boxLeft(x) && px < boxLeft(x) + kBoxW && py >= boxTop(y) && py < boxTop(y) + kBoxH;
}

// Where the block on the board, the plain or the highlighted candidate stands:
// its hole colour and the colour behind it.
struct Setting {
    const char* name;
    int16_t holeColor;
    int background;
};
constexpr Setting kSettings[] = {{"board", 0, 0}, {"candidate", 7, 7}, {"highlighted candidate", 8, 8}};

class BlockSymbolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        selectGraphicsMode();
        useGamePalette();
    }
};

// What the player reads: in every style, on the board and in the top box,
// the pixels of the symbol's ink are exactly its shape, every pixel the block
// paints beside a stroke stands out from the ink by 3 : 1 at least, and no
// two colours' shapes are near each other.
TEST_F(BlockSymbolsTest, TheTenSymbolsReadApartInEveryStyle) {
    int closestPair = kBoxW * kBoxH;
    for (const Setting& setting : kSettings)
        for (BlockStyle style = 1; style <= 22; ++style) {
            std::array<BoxMask, 10> read{};
            for (BlockColor color = 0; color <= 9; ++color) {
                SCOPED_TRACE(testing::Message() << setting.name << " style " << style << " colour " << color);
                clearScreen();
                fillBox(kBlockX - 4, kBlockY - 4, kBlockX + kW + 4, kBlockY + kH + 4, setting.background);
                paintPlayingBlock(kBlockY, kBlockX, kH, kW, color, style, setting.holeColor, true);
                const int left = symbolLeft(kBlockX, kW), top = symbolTop(kBlockY, kH);
                int ink = -1;
                for (int row = 0; row < kSymbolHeight && ink < 0; ++row)
                    for (int column = 0; column < kSymbolWidth && ink < 0; ++column)
                        if (symbolInkAt(color, column, row)) ink = pixelAt(left + column, top + row);
                ASSERT_TRUE(ink == 0 || ink == 15) << ink;
                for (int row = -1; row <= kSymbolHeight; ++row)
                    for (int column = -1; column <= kSymbolWidth; ++column) {
                        const int px = left + column, py = top + row;
                        if (!blockStylePaints(kBlockY, kBlockX, kH, kW, style, px, py)) continue;
                        const int here = pixelAt(px, py);
                        const bool isInk = symbolInkAt(color, column, row);
                        read[static_cast<size_t>(color)][static_cast<size_t>((row + 1) * kBoxW + column + 1)] = here == ink;
                        bool besideStroke = false;
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) besideStroke |= symbolInkAt(color, column + dx, row + dy);
                        if (isInk) {
                            ASSERT_EQ(here, ink) << "at " << column << "," << row;
                        } else if (besideStroke) {
                            ASSERT_GE(contrast(here, ink), 3.0) << "at " << column << "," << row << ": " << here;
                        }
                    }
            }
            for (size_t a = 0; a < 10; ++a)
                for (size_t b = a + 1; b < 10; ++b) {
                    int apart = 0;
                    for (size_t k = 0; k < read[a].size(); ++k) apart += read[a][k] != read[b][k];
                    closestPair = std::min(closestPair, apart);
                    EXPECT_GE(apart, 10) << setting.name << " style " << style << ": colours " << a << " and " << b;
                }
        }
    EXPECT_GE(closestPair, 10);
}

// Painted over a pattern, a block with its symbol and then without it is the
// block as it was always painted; a grey (complete) or blank block painted
// over it leaves no trace of the symbol; the symbol changes nothing outside
// its box.
TEST_F(BlockSymbolsTest, TheSymbolComesAndGoesWithItsBlock) {
    auto pattern = [] {
        for (int y = kBlockY - 2; y <= kBlockY + kH + 2; ++y)
            for (int x = kBlockX - 2; x <= kBlockX + kW + 2; ++x) setPixel(x, y, (x * 3 + y * 5) % 16);
    };
    for (const Setting& setting : kSettings)
        for (BlockStyle style = 1; style <= 22; ++style)
            for (BlockColor color = 0; color <= 9; ++color) {
                SCOPED_TRACE(testing::Message() << setting.name << " style " << style << " colour " << color);
                pattern();
                paintBlock(kBlockY, kBlockX, kH, kW, color, style, setting.holeColor);
                const SavedRect plain = saveRect(0, 0, 639, 349);

                pattern();
                paintPlayingBlock(kBlockY, kBlockX, kH, kW, color, style, setting.holeColor, true);
                const SavedRect marked = saveRect(0, 0, 639, 349);
                int changed = 0;
                for (int y = 0; y < kScreenHeight; ++y)
                    for (int x = 0; x < kScreenWidth; ++x) {
                        const size_t i = static_cast<size_t>(y * kScreenWidth + x);
                        if (plain.pixels[i] == marked.pixels[i]) continue;
                        ++changed;
                        ASSERT_TRUE(insideBox(x, y, kBlockY, kBlockX)) << x << "," << y;
                    }
                EXPECT_GT(changed, 0);

                paintPlayingBlock(kBlockY, kBlockX, kH, kW, color, style, setting.holeColor, false);
                EXPECT_EQ(saveRect(0, 0, 639, 349).pixels, plain.pixels) << "painted again without its symbol";

                for (BlockColor over : {BlockColor{11}, BlockColor{12}}) {
                    const BlockStyle overStyle = over == 12 ? BlockStyle{1} : style;
                    pattern();
                    paintBlock(kBlockY, kBlockX, kH, kW, color, style, setting.holeColor);
                    paintBlock(kBlockY, kBlockX, kH, kW, over, overStyle, setting.holeColor);
                    const SavedRect expected = saveRect(0, 0, 639, 349);
                    pattern();
                    paintPlayingBlock(kBlockY, kBlockX, kH, kW, color, style, setting.holeColor, true);
                    paintPlayingBlock(kBlockY, kBlockX, kH, kW, over, overStyle, setting.holeColor, true);
                    EXPECT_EQ(saveRect(0, 0, 639, 349).pixels, expected.pixels) << "painted over in " << over;
                }
            }
}

// The grey of a complete column, the blank and colours the game never uses
// carry no symbol; styles outside the table still paint nothing.
TEST_F(BlockSymbolsTest, OnlyThePlayingColoursCarryASymbol) {
    for (BlockStyle style : {BlockStyle{0}, BlockStyle{1}, BlockStyle{9}, BlockStyle{14}, BlockStyle{21}, BlockStyle{23}})
        for (BlockColor color : {BlockColor{-1}, BlockColor{10}, BlockColor{11}, BlockColor{12}, BlockColor{13},
                                 BlockColor{0}, BlockColor{9}}) {
            SCOPED_TRACE(testing::Message() << "style " << style << " colour " << color);
            clearScreen();
            fillBox(150, 80, 300, 140, 5);
            paintBlock(kBlockY, kBlockX, kH, kW, color, style, 0);
            const SavedRect plain = saveRect(0, 0, 639, 349);
            clearScreen();
            fillBox(150, 80, 300, 140, 5);
            paintPlayingBlock(kBlockY, kBlockX, kH, kW, color, style, 0, true);
            const bool shows = color >= 0 && color <= 9 && style >= 1 && style <= 22;
            EXPECT_EQ(saveRect(0, 0, 639, 349).pixels != plain.pixels, shows);
        }
}

// A screen tiled with blocks of every style and colour, all with their symbols.
void paintSymbolWall() {
    clearScreen();
    int n = 0;
    for (int16_t y = 0; y + kH < kScreenHeight; y = static_cast<int16_t>(y + kH + 1))
        for (int16_t x = 0; x + kW < kScreenWidth; x = static_cast<int16_t>(x + kW + 1), ++n)
            paintPlayingBlock(y, x, kH, kW, static_cast<BlockColor>(n % 10), static_cast<BlockStyle>(n % 22 + 1),
                              static_cast<int16_t>(n % 3 == 0 ? 0 : 7 + n % 2), true);
}

struct ModalCase {
    const char* name;
    std::vector<KeyPress> keys;
    std::function<void()> show;
    // The rectangle the screen saves; outside it some screens redraw panels
    // and legend items on purpose.
    int x1, y1, x2, y2;
    bool drawsOutside;
};

// Every screen that saves a rectangle puts the symbols back with the blocks.
TEST(BlockSymbolsModal, EveryScreenThatPutsBackPutsTheSymbolsBack) {
    setUpFonts();
    int16_t escaped = 0, answer = 0, choice = 1;
    int32_t score = 1000;
    const std::vector<ModalCase> cases = {
        {"main menu, Start", {chr(keys::kEnter)}, [&] { choice = 1; showMainMenu(choice); }, 225, 75, 435, 193, false},
        {"level menu", {scan(keys::kDown), chr(keys::kEnter)}, [] { showLevelMenu(); }, 225, 75, 435, 225, true},
        {"instructions", {scan(keys::kF9), scan(keys::kDown), chr(keys::kEsc)}, [] { showInstructions(); }, 125, 65,
         525, 230, false},
        {"about box", {chr('x')}, [] { showAboutBox(); }, 190, 85, 450, 215, false},
        {"pause", {chr('x')}, [] { showPauseScreen(); }, 80, 110, 560, 180, false},
        {"quit prompt", {scan(keys::kRight), chr(keys::kEnter)},
         [&] { askYesNo(" Quitting?", 4, 2, escaped, 1, answer); }, 227, 75, 427, 140, false},
        {"lose banner", {}, [] { showLoseBanner(); }, 227, 75, 427, 140, false},
        {"bonus", {}, [&] { showBonusScreen(score, 100); }, 157, 75, 482, 270, true},
        {"congratulations", {}, [] { showCongratulations(); }, 90, 75, 560, 195, false},
        {"error box, retried", {chr('r')}, [] { showErrorScreen(71); }, 0, 0, 639, 349, false},
    };
    for (const ModalCase& c : cases) {
        SCOPED_TRACE(c.name);
        gameState = GameState{};
        startModalScript(c.keys);
        useGamePalette();
        paintSymbolWall();
        const ScreenPixels before = currentScreen();
        c.show();
        EXPECT_EQ(modalKeysLeft(), 0u);
        ASSERT_FALSE(modalShots().empty() && timedShots().empty()) << "the screen was never shown";
        const ScreenPixels& shown = modalShots().empty() ? timedShots().front() : modalShots().front();
        EXPECT_GT(differingPixels(before, shown, c.x1, c.y1, c.x2, c.y2), 0) << "it covered the blocks";
        EXPECT_EQ(differingPixels(before, currentScreen(), c.x1, c.y1, c.x2, c.y2), 0);
        if (!c.drawsOutside) {
            EXPECT_EQ(differingPixels(before, currentScreen()), 0);
        }
        stopModalScript();
        symbolsOn = 0;
    }
}

}  // namespace
