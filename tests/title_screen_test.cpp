// The opening animation: its drawing order, its two passes, its length.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "draw/blocks.h"
#include "model/game_state.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "screens/menus.h"
#include "screens/title_cells.h"
#include "support/modal_script.h"
#include "support/sim_session.h"
#include "text/fonts.h"

namespace {

TEST(TitleOrder, IsAPermutationOfTheCellsThatDiffersFromRunToRun) {
    std::set<std::vector<int16_t>> orders;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        seedRandom(seed);
        TitleOrder order = buildTitleOrder();
        std::set<int16_t> cells(order.begin(), order.end());
        EXPECT_EQ(cells.size(), 170u);
        EXPECT_EQ(*cells.begin(), 1);
        EXPECT_EQ(*cells.rbegin(), 170);
        orders.insert(std::vector<int16_t>(order.begin(), order.end()));
    }
    EXPECT_EQ(orders.size(), 20u);
}

// Each entry is a random cell 1..170, drawn again while it comes up used: the
// first entry is the first number drawn, and the same seed gives the same order.
TEST(TitleOrder, EntriesAreDrawnUntilAnUnusedCellComesUp) {
    seedRandom(99);
    int16_t firstDrawn = static_cast<int16_t>(static_cast<int>(randomNumber() * 170.0) + 1);
    seedRandom(99);
    TitleOrder order = buildTitleOrder();
    EXPECT_EQ(order[0], firstDrawn);
    seedRandom(99);
    EXPECT_EQ(buildTitleOrder(), order);
}

TEST(TitleCells, GridAndCentre) {
    EXPECT_EQ(titleCellX(1), 34);
    EXPECT_EQ(titleCellY(1), 32);
    EXPECT_EQ(titleCellX(170) + 56, 603);
    EXPECT_EQ(titleCellY(170) + 16, 320);
    EXPECT_EQ(titleCellX(12), 34 + 57);
    EXPECT_EQ(titleCellY(12), 32 + 17);
    int central = 0;
    for (int16_t cell = 1; cell <= 170; ++cell) central += isCentralTitleCell(cell);
    EXPECT_EQ(central, kCentralTitleCells);
    // Row 3 column 2 is the first central cell, row 13 column 7 the last.
    EXPECT_TRUE(isCentralTitleCell(33));
    EXPECT_TRUE(isCentralTitleCell(138));
    for (int16_t outside : {32, 39, 23, 28, 143, 148, 139, 140})
        EXPECT_FALSE(isCentralTitleCell(outside)) << outside;
    // The central cells are exactly the grey panel's area.
    EXPECT_EQ(titleCellX(33), 148);
    EXPECT_EQ(titleCellY(33), 83);
    EXPECT_EQ(titleCellX(138) + 56, 489);
    EXPECT_EQ(titleCellY(138) + 16, 269);
}

// A block as the painter draws it alone on a black screen.
ScreenPixels blockAlone(int16_t cell, BlockColor color, BlockStyle style) {
    clearScreen();
    paintTitleCell(cell, color, style);
    return currentScreen();
}

int differingInCell(const ScreenPixels& a, const ScreenPixels& b, int16_t cell) {
    return differingPixels(a, b, titleCellX(cell), titleCellY(cell), titleCellX(cell) + 56, titleCellY(cell) + 16);
}

// Pass 1 takes one random colour per block in the drawing order: cell order[i]
// shows the i-th colour drawn. A cell painted twice, or skipped, or the order
// walked otherwise, would show a colour out of turn.
TEST(TitlePasses, PassOnePaintsEveryCellOnceInOrderAndPassTwoAllButTheCentre) {
    for (BlockStyle style : {1, 4, 10}) {
        SCOPED_TRACE(style);
        seedRandom(5);
        TitleOrder order = buildTitleOrder();
        std::array<BlockColor, 170> colors{};
        uint32_t afterOrder = 0;
        {
            // The colours the pass will draw: the generator's next 170 numbers.
            seedRandom(5);
            buildTitleOrder();
            for (BlockColor& c : colors) c = static_cast<BlockColor>(static_cast<int>(randomNumber() * 10.0));
            afterOrder = static_cast<uint32_t>(randomNumber() * 1e6);
        }
        seedRandom(5);
        buildTitleOrder();
        clearScreen();
        paintTitleColors(order, style);
        EXPECT_EQ(static_cast<uint32_t>(randomNumber() * 1e6), afterOrder) << "exactly one colour per block";
        ScreenPixels afterPassOne = currentScreen();
        for (size_t i = 0; i < order.size(); ++i) {
            ScreenPixels alone = blockAlone(order[i], colors[i], style);
            ASSERT_EQ(differingInCell(afterPassOne, alone, order[i]), 0) << "entry " << i << " cell " << order[i];
        }

        putScreen(afterPassOne);
        paintTitleGrey(order, style);
        ScreenPixels afterPassTwo = currentScreen();
        for (int16_t cell = 1; cell <= 170; ++cell) {
            if (isCentralTitleCell(cell)) {
                EXPECT_EQ(differingInCell(afterPassTwo, afterPassOne, cell), 0) << cell;
            } else {
                EXPECT_EQ(differingInCell(afterPassTwo, blockAlone(cell, 11, style), cell), 0) << cell;
            }
        }
    }
}

class TitleScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        setUpFonts();
        gameState = GameState{};
        startModalScript({});
        seedRandom(11);
        clearScreen();
    }
    void TearDown() override { stopModalScript(); }
};

// The title's own waits (the panel's growth, 3 s, 1.5 s, the wipe) come to
// about 7.8 s on the clock's ticks; the two passes add half a second each.
TEST_F(TitleScreenTest, RunsAboutNineSecondsReadsNoKeyAndEndsBlack) {
    queueKey(chr(keys::kEnter));
    queueKey(chr(keys::kEsc));
    queueKey(scan(keys::kF10));
    showTitleScreen();
    EXPECT_GE(headlessElapsedMs(), 8500);
    EXPECT_LE(headlessElapsedMs(), 9100);
    EXPECT_EQ(keyWaits(), 0);
    ASSERT_TRUE(keyWaiting());
    EXPECT_TRUE(takeWaitingKey().isChar(keys::kEnter));
    EXPECT_TRUE(takeWaitingKey().isChar(keys::kEsc));
    EXPECT_TRUE(takeWaitingKey().isScan(keys::kF10));
    EXPECT_FALSE(keyWaiting());
    EXPECT_EQ(gameState.soundOn, 1);
    EXPECT_TRUE(takeRecordedTones().empty());
    ScreenPixels end = currentScreen();
    int lit = 0;
    for (uint8_t p : end) lit += p != 0;
    EXPECT_EQ(lit, 0);
}

// The cells whose block differs between two screens; a pixel that differs
// outside every cell counts as cell 0.
std::vector<int16_t> changedCells(const ScreenPixels& a, const ScreenPixels& b) {
    std::vector<int16_t> cells;
    int inCells = 0;
    for (int16_t cell = 1; cell <= 170; ++cell) {
        int n = differingInCell(a, b, cell);
        inCells += n;
        if (n) cells.push_back(cell);
    }
    if (differingPixels(a, b) != inCells) cells.push_back(0);
    return cells;
}

// A screen with boxes (corners, both included) filled in one colour over it.
ScreenPixels withBoxesFilled(const ScreenPixels& start, std::initializer_list<std::array<int, 4>> boxes, int color) {
    putScreen(start);
    for (const auto& box : boxes) fillBox(box[0], box[1], box[2], box[3], color);
    return currentScreen();
}

// The stages seen at the timed waits: the 170 cells of pass 1 one at a time,
// 31 steps of the growing panel (the last one also showing the title), the
// 104 cells of pass 2 one at a time, 14 steps of the wipe.
TEST_F(TitleScreenTest, EachPassShowsItsCellsOneAfterAnotherAndPassTwoLeavesThePanelAlone) {
    showTitleScreen();
    const auto& stages = timedShots();
    constexpr size_t kOuter = 170 - kCentralTitleCells;
    ASSERT_EQ(stages.size(), 170u + 31u + 1u + kOuter + 14u);
    seedRandom(11);
    randomNumber();  // the style
    TitleOrder order = buildTitleOrder();

    ScreenPixels black{};
    for (size_t i = 0; i < 170; ++i) {
        const ScreenPixels& before = i == 0 ? black : stages[i - 1];
        ASSERT_EQ(changedCells(before, stages[i]), std::vector<int16_t>{order[i]}) << "pass 1, entry " << i;
    }
    // Each step of the panel shows its whole box grey over the grid, though
    // only the growth is painted.
    for (int u = 0; u <= 30; ++u) {
        const int w = 20 + 5 * u, h = u <= 1 ? 3 * u : 3 * u + 2;
        const ScreenPixels expected =
            withBoxesFilled(stages[169], {{319 - w - 1, 176 - h - 1, 319 + w, 176 + h + 1}}, 7);
        ASSERT_EQ(differingPixels(stages[170 + u], expected), 0) << "panel step " << u;
    }
    const ScreenPixels& grown = stages[170 + 30];
    const ScreenPixels& titled = stages[170 + 31];
    // The first step of the panel is 42 x 2 pixels of grey at the centre.
    EXPECT_EQ(colorIn(stages[170], 298, 175), 7);
    EXPECT_EQ(colorIn(stages[170], 339, 177), 7);
    for (int x = 148; x <= 489; x += 17)
        for (int y = 83; y <= 269; y += 11) ASSERT_EQ(colorIn(grown, x, y), 7) << x << "," << y;
    EXPECT_GT(differingPixels(grown, titled, 148, 83, 489, 269), 1000) << "title, version, six blocks and credits";

    size_t stage = 170 + 32;
    for (int16_t cell : order) {
        if (isCentralTitleCell(cell)) continue;
        ASSERT_EQ(changedCells(stages[stage - 1], stages[stage]), std::vector<int16_t>{cell}) << "pass 2, stage " << stage;
        ++stage;
    }
    const ScreenPixels& grey = stages[stage - 1];
    EXPECT_EQ(differingPixels(titled, grey, 148, 83, 489, 269), 0);
    EXPECT_GT(differingPixels(titled, grey), 10000);
    // Each step of the wipe shows its six whole bands black, though only their
    // growth is painted.
    for (int k = 0; k < 14; ++k) {
        const int s = 4 * k;
        const ScreenPixels expected = withBoxesFilled(grey,
                                                      {{14, 76 - s, 620, 88 + s},
                                                       {14, 176 - s, 620, 176 + s},
                                                       {14, 264 - s, 620, 276 + s},
                                                       {148 - s, 0, 148 + s, 340},
                                                       {319 - s, 0, 319 + s, 340},
                                                       {490 - s, 0, 490 + s, 340}},
                                                      0);
        ASSERT_EQ(differingPixels(stages[stage + static_cast<size_t>(k)], expected), 0) << "wipe step " << k;
    }
    // The wipe leaves nothing of the grid.
    int lit = 0;
    for (int y = 24; y <= 328; ++y)
        for (int x = 14; x <= 620; ++x) lit += colorIn(stages.back(), x, y) != 0;
    EXPECT_EQ(lit, 0);
}

// The whole game in the sim: the fill is seen as it happens, a cell every few
// milliseconds of virtual time, all 170 within half a second.
TEST(TitleInTheSim, TheCellsComeOneAfterAnotherOverHalfASecond) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    SimSession sim(folder.path, {"--seed", "7"});
    auto asScreen = [](const std::vector<uint8_t>& bytes) {
        ScreenPixels pixels{};
        if (bytes.size() == pixels.size()) std::copy(bytes.begin(), bytes.end(), pixels.begin());
        return pixels;
    };
    auto paintedCells = [](const ScreenPixels& screen) {
        int painted = 0;
        for (int16_t cell = 1; cell <= 170; ++cell)
            painted += colorIn(screen, titleCellX(cell) + 28, titleCellY(cell) + 8) != 0 ||
                       colorIn(screen, titleCellX(cell), titleCellY(cell)) != 0;
        return painted;
    };
    ScreenPixels previous = asScreen(sim.screen());
    std::set<int16_t> seen;
    for (int ms = 1; ms <= 45; ++ms) {
        ASSERT_EQ(sim.send("run 0.001"), "ok t=0.0" + std::string(ms < 10 ? "0" : "") + std::to_string(ms));
        ScreenPixels now = asScreen(sim.screen());
        std::vector<int16_t> changed = changedCells(previous, now);
        ASSERT_LE(changed.size(), 1u) << "at " << ms << " ms";
        if (!changed.empty()) {
            ASSERT_NE(changed[0], 0) << "only blocks of the grid are painted";
            EXPECT_TRUE(seen.insert(changed[0]).second) << "cell " << changed[0] << " painted twice";
        }
        previous = now;
    }
    EXPECT_GE(seen.size(), 14u);
    EXPECT_LE(seen.size(), 17u);
    EXPECT_EQ(sim.send("run 0.205"), "ok t=0.250");
    int half = paintedCells(asScreen(sim.screen()));
    EXPECT_GE(half, 80);
    EXPECT_LE(half, 92);
    EXPECT_EQ(sim.send("run 0.25"), "ok t=0.500");
    EXPECT_EQ(paintedCells(asScreen(sim.screen())), 170);
}

}  // namespace
