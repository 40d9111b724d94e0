/*
 * Plays blocks through placeBlock on a headless screen and checks what each placement leaves in
 * the board, the score, the recorded tones and the pixels. These tests share the globals
 * gameState, board and topBox, which the fixture resets, and most columns are built block by block
 * under the real rules. Recorded tones pile up until they are taken, so a test discards those of
 * its preparation before the placement it examines. Screen checks sample single pixels, compare
 * saved rectangles or read panel text back through the installed fonts.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "draw/blocks.h"
#include "game/board.h"
#include "model/game_state.h"
#include "game/top_selection.h"
#include "outcome/outcome.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/screen.h"
#include "support/code_font.h"
#include "text/graphics_text.h"

namespace {

// Some tests call SetUp again inside a loop to start each case afresh, so it must stay repeatable
// within one test.
class BoardRulesTest : public ::testing::Test {
protected:
    // The fixed seed makes the candidate draws repeat from run to run. Tones are taken last to
    // empty the record before the test body starts.
    void SetUp() override {
        configureHeadless({});
        selectGraphicsMode();
        fonts.install();
        seedRandom(11);
        gameState = GameState{};
        gameState.round = 1;
        board = Board{};
        topBox = TopSelectionBox{};
        takeRecordedTones();
    }
    // Runs before the fonts member is destroyed, so the global font location is cleared while the
    // fonts still exist.
    void TearDown() override { keepRomFont14Location(nullptr); }
    CodeFonts fonts;
};

// Columns count from 1 and lie 80 pixels apart: column 1 starts at x 12, column 8 at x 572.
int cellX(int column) { return 80 * (column - 1) + 12; }
// Height counts upwards from 1 while y grows downwards: height 1 starts at y 248, height 10 at y
// 95.
int cellY(int height) { return 265 - 17 * height; }
// Both corners are included, so a cell is 57 by 17 pixels and touches the next one without
// overlapping it.
SavedRect cellPixels(int height, int column) {
    return saveRect(cellX(column), cellY(height), cellX(column) + 56, cellY(height) + 16);
}

// Places colour into column the way the keys do: candidate 1 highlighted.
void place(int16_t column, BlockColor color) {
    // The colour must be set before every call, because a placement replaces all three candidates
    // with new draws.
    gameState.columnCursor = column;
    gameState.topCursor = 1;
    topBox.topColors[1] = color;
    placeBlock();
}

// A column built up through placeBlock, bottom first.
void build(int16_t column, const std::vector<BlockColor>& colors) {
    // The rules apply while building, so a repeated colour in the list wipes the column out
    // midway.
    for (BlockColor color : colors) place(column, color);
}

// Empties the record as it reads it; a second call without new sounds in between returns nothing.
std::vector<double> toneFrequencies() {
    std::vector<double> hz;
    for (const RecordedTone& tone : takeRecordedTones()) hz.push_back(tone.hz);
    return hz;
}

const std::vector<double> kWipeOutTones = {525, 500, 475, 450};
const std::vector<double> kJingle = {2000, 2500, 3000};

TEST_F(BoardRulesTest, TheFirstBlockOfAColumnIsNeverTested) {
    // Colour 0 equals the zeroed cells above, which must not count as blocks.
    place(3, 0);
    EXPECT_EQ(board.columnHeight[3], 1);
    EXPECT_EQ(board.boardCell[1][3], 0);
    EXPECT_EQ(gameState.blocksOnBoard, 1);
    // With a base of 0 in round 1, one block is worth 25 points.
    EXPECT_EQ(gameState.score, 25);
    place(3, 5);
    EXPECT_EQ(board.columnHeight[3], 2);
    EXPECT_TRUE(toneFrequencies().empty());
    // The block stands on the screen in its colour (style 1 fills colour 5 with 5).
    EXPECT_EQ(pixelAt(cellX(3) + 28, cellY(2) + 8), 5);
}

TEST_F(BoardRulesTest, WipeOutAtEveryHeightTakesThePointsOfTheWholeColumn) {
    gameState.roundBaseScore = 1000;
    for (int16_t h = 2; h <= 10; ++h) {
        SetUp();
        // SetUp has just replaced gameState, so the base score has to be set again before the
        // first block is scored.
        gameState.roundBaseScore = 1000;
        build(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});  // a complete neighbour: 10 blocks
        build(2, {9, 8});
        std::vector<BlockColor> column;
        // Colours 0 to h - 2 stand bottom to top, all different, so nothing matches until the
        // block under test.
        for (int16_t k = 0; k < h - 1; ++k) column.push_back(k);
        build(5, column);
        const int16_t blocksBefore = gameState.blocksOnBoard;
        const int32_t scoreBefore = gameState.score;
        takeRecordedTones();

        place(5, static_cast<BlockColor>(h - 2));  // equals the block right below
        // The matching block itself is never counted. For h = 4, 15 blocks become 12 and the score
        // falls from 1375 to 1300.
        EXPECT_EQ(gameState.blocksOnBoard, blocksBefore - (h - 1)) << h;
        EXPECT_EQ(gameState.blocksOnBoard, 12) << h;
        EXPECT_EQ(gameState.score, scoreBefore - (h - 1) * 25) << h;
        EXPECT_EQ(gameState.score, 1000 + 12 * 25) << h;
        EXPECT_EQ(board.columnHeight[5], 0) << h;
        EXPECT_EQ(board.columnComplete[5], 0) << h;
        for (int k = 1; k <= 10; ++k) EXPECT_EQ(board.boardCell[k][5], 0) << h << " cell " << k;
        EXPECT_EQ(toneFrequencies(), kWipeOutTones) << h;
        // Every cell of the column is black again, the new block's too.
        for (int k = 1; k <= 10; ++k) {
            SavedRect cell = cellPixels(k, 5);
            for (uint8_t p : cell.pixels) ASSERT_EQ(p, 0) << h << " cell " << k;
        }
        // The panels show the lowered values.
        EXPECT_EQ(readCodeText(569, 295, 5, 10, 0), "01300") << h;
        // The 12 remaining blocks out of 80 cells are 15 percent.
        EXPECT_EQ(readCodeText(265, 325, 4, 10, 4), " 15%") << h;
    }
}

// The match is looked for in the whole column, not just in the block below, and it takes
// precedence over completion at height 10.
TEST_F(BoardRulesTest, ATenthBlockThatMatchesWipesTheColumnOutInsteadOfCompletingIt) {
    build(4, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    takeRecordedTones();
    place(4, 0);  // the lowest block has the same colour
    EXPECT_EQ(board.columnHeight[4], 0);
    EXPECT_EQ(board.columnComplete[4], 0);
    EXPECT_EQ(gameState.blocksOnBoard, 0);
    EXPECT_EQ(toneFrequencies(), kWipeOutTones);
}

TEST_F(BoardRulesTest, AWipeOutThatEmptiesTheBoardGivesBackTheScoreOfTheRoundsBefore) {
    gameState.roundBaseScore = 4321;
    // The second 6 removes the first, leaving no blocks to add to the base score.
    build(8, {6, 6});
    EXPECT_EQ(gameState.blocksOnBoard, 0);
    EXPECT_EQ(gameState.score, 4321);
}

TEST_F(BoardRulesTest, TenDifferentColoursCompleteTheColumnInGreyInTheRoundsStyle) {
    struct Case {
        Level level;
        int16_t round;
    };
    // Levels 1 and 2 use the round number as style, level 3 adds 11: rounds 3 and 11 give styles
    // 14 and 22.
    for (const Case& c : {Case{1, 1}, Case{2, 5}, Case{3, 3}, Case{3, 11}}) {
        SetUp();
        gameState.level = c.level;
        gameState.round = c.round;
        // Nine different colours with 7 left out, so the 7 placed next is the only one that can
        // complete the column.
        build(6, {3, 1, 4, 0, 5, 9, 2, 6, 8});
        takeRecordedTones();
        place(6, 7);
        EXPECT_EQ(board.columnComplete[6], 1);
        EXPECT_EQ(board.columnHeight[6], 10);
        EXPECT_EQ(gameState.blocksOnBoard, 10);
        std::set<BlockColor> held;
        for (int k = 1; k <= 10; ++k) held.insert(board.boardCell[k][6]);
        EXPECT_EQ(held.size(), 10u);
        EXPECT_EQ(toneFrequencies(), kJingle);
        // The cells are copied before the reference blocks are painted over the same places.
        std::vector<SavedRect> shown;
        for (int k = 1; k <= 10; ++k) shown.push_back(cellPixels(k, 6));
        selectGraphicsMode();
        const BlockStyle style = blockStyleFor(c.level, 11, c.round);
        EXPECT_EQ(style, c.level == 3 ? c.round + 11 : c.round);
        for (int k = 1; k <= 10; ++k) {
            // paintBlock takes y before x, and height before width. Colour 11 lies outside the
            // playable 0 to 9 and is the one expected for a complete column, although boardCell
            // keeps the original colours.
            paintBlock(static_cast<int16_t>(cellY(k)), static_cast<int16_t>(cellX(6)), 16, 56, 11, style, 0);
            EXPECT_EQ(cellPixels(k, 6).pixels, shown[k - 1].pixels) << c.level << "/" << c.round << " cell " << k;
        }
    }
}

TEST_F(BoardRulesTest, PlacingIntoACompleteColumnChangesNothing) {
    build(2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The candidate slots are 1 to 3; the cursor on 2 offers colour 7, which this full column
    // already holds.
    topBox.topColors = {0, 4, 7, 1};
    gameState.columnCursor = 2;
    gameState.topCursor = 2;
    const Board boardBefore = board;
    const TopSelectionBox boxBefore = topBox;
    const int32_t scoreBefore = gameState.score;
    const int16_t blocksBefore = gameState.blocksOnBoard;
    SavedRect screenBefore = saveRect(0, 0, 639, 349);
    takeRecordedTones();

    placeBlock();
    EXPECT_EQ(board.boardCell, boardBefore.boardCell);  // the top cell keeps its 9
    EXPECT_EQ(board.columnHeight, boardBefore.columnHeight);
    EXPECT_EQ(board.columnComplete, boardBefore.columnComplete);
    // A refused placement must not draw new candidates either.
    EXPECT_EQ(topBox.topColors, boxBefore.topColors);
    EXPECT_EQ(gameState.score, scoreBefore);
    EXPECT_EQ(gameState.blocksOnBoard, blocksBefore);
    EXPECT_EQ(saveRect(0, 0, 639, 349).pixels, screenBefore.pixels);
    EXPECT_TRUE(toneFrequencies().empty());
}

TEST_F(BoardRulesTest, WithTheSoundOffNoToneSounds) {
    gameState.soundOn = 0;
    build(1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    build(2, {4, 4});
    // Completion and wipe-out both really happened, so the empty tone list below is not just a
    // lack of events.
    EXPECT_EQ(board.columnComplete[1], 1);
    EXPECT_EQ(board.columnHeight[2], 0);
    EXPECT_TRUE(toneFrequencies().empty());
}

TEST_F(BoardRulesTest, ClearBoardDisplayBlanksEveryCellAndKeepsTheData) {
    // One column is partly filled and one complete, so both ordinary and completed blocks have to
    // be blanked.
    build(1, {0, 1, 2});
    build(8, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const Board before = board;
    clearBoardDisplay();
    for (int column = 1; column <= 8; ++column)
        for (int k = 1; k <= 10; ++k)
            for (uint8_t p : cellPixels(k, column).pixels) ASSERT_EQ(p, 0);
    EXPECT_EQ(board.boardCell, before.boardCell);
    EXPECT_EQ(board.columnHeight, before.columnHeight);
}

TEST_F(BoardRulesTest, EveryPlacementDrawsThreeNewDifferentCandidates) {
    // Holds ordered triples, of which 10 * 9 * 8 = 720 are possible.
    std::set<std::vector<BlockColor>> draws;
    for (int n = 0; n < 300; ++n) {
        gameState.columnCursor = static_cast<int16_t>(1 + n % 8);
        board.columnHeight[gameState.columnCursor] = 0;  // never a match, never complete
        placeBlock();
        const auto& c = topBox.topColors;
        for (int s = 1; s <= 3; ++s) ASSERT_TRUE(c[s] >= 0 && c[s] <= 9);
        ASSERT_NE(c[1], c[2]);
        ASSERT_NE(c[1], c[3]);
        ASSERT_NE(c[2], c[3]);
        draws.insert({c[1], c[2], c[3]});
    }
    EXPECT_GT(draws.size(), 100u);  // they really are drawn anew
}

// Style 12 (Advanced, round 1) shows the hole colour in its three sunken
// squares, the first at x + 7 .. x + 17, y + 3 .. y + 13.
int holeShownInSlot(int slot) { return pixelAt(225 + 75 * (slot - 1) + 12, 38 + 8); }
// Samples the plate's margin two pixels in from its corner at x 215, y 32, left of the block that
// starts at x 225.
int plateInSlot(int slot) { return pixelAt(215 + 75 * (slot - 1) + 2, 34); }

TEST_F(BoardRulesTest, OnlyTheHighlightedCandidateHasTheDarkHoles) {
    // Level 3 with the fixture's round 1 gives style 12, whose holes the helper samples.
    gameState.level = 3;
    for (int16_t cursor = 1; cursor <= 3; ++cursor) {
        gameState.topCursor = cursor;
        drawTopSelectionBox();
        for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(holeShownInSlot(slot), slot == cursor ? 8 : 7) << cursor;
    }
}

TEST_F(BoardRulesTest, MovingTheHighlightRepaintsBothPlatesAndBothCandidates) {
    gameState.level = 3;
    gameState.topCursor = 1;
    drawTopSelectionBox();
    // With slot 1 given for both positions, the highlighted look must be the one that remains.
    moveTopHighlight(1, 1, 1);
    EXPECT_EQ(plateInSlot(1), 8);
    EXPECT_EQ(pixelAt(215 + 76, 32 + 26), 15);  // the plate's lower right edge: sunken
    EXPECT_EQ(holeShownInSlot(1), 8);
    const TopSelectionBox before = topBox;
    gameState.topCursor = 3;
    moveTopHighlight(1, 3, 1);
    EXPECT_EQ(plateInSlot(1), 7);
    EXPECT_EQ(holeShownInSlot(1), 7);
    EXPECT_EQ(plateInSlot(3), 8);
    EXPECT_EQ(holeShownInSlot(3), 8);
    // The background is 0, so a needless repaint of this plate would show as 7 or 8.
    EXPECT_EQ(plateInSlot(2), 0);  // untouched
    EXPECT_EQ(topBox.topColors, before.topColors);
}

TEST_F(BoardRulesTest, ScoreArithmetic) {
    EXPECT_EQ(scoreFor(0, 25, 80), 2000);
    // 80 blocks at 75 points add 6000; the total exceeds both 16 bits and the panel's five digits.
    EXPECT_EQ(scoreFor(100000, 75, 80), 106000);
    EXPECT_EQ(scoreFor(2240, 25, 0), 2240);
}

TEST_F(BoardRulesTest, TheBonusIsAddedAndTheScorePanelChangesUnderTheBox) {
    struct Case {
        int16_t bonusPerSecond, timeLeft;
        int32_t scoreBefore, scoreAfter;
        const char* panel;
    };
    // The bonus is points per second times seconds left: 2 * 120 adds 240, 10 * 37 adds 370, and
    // no time left adds nothing.
    const Case cases[] = {{2, 120, 2000, 2240, "02240"}, {10, 37, 6000, 6370, "06370"}, {5, 0, 4000, 4000, "04000"}};
    for (const Case& c : cases) {
        selectGraphicsMode();
        // A colour other than black makes any part of the box left behind visible.
        fillBox(0, 0, 639, 349, 3);
        gameState.bonusPerSecond = c.bonusPerSecond;
        int32_t score = c.scoreBefore;
        const int64_t start = headlessElapsedMs();
        // The score is updated in place, and the screen must stay up for at least three seconds of
        // headless time.
        showBonusScreen(score, c.timeLeft);
        EXPECT_EQ(score, c.scoreAfter);
        EXPECT_GE(headlessElapsedMs() - start, 3000);
        EXPECT_EQ(readCodeText(569, 295, 5, 10, 0), c.panel);
        // Under the box everything is as it was.
        for (int y = 75; y <= 270; ++y)
            for (int x = 157; x <= 482; ++x) ASSERT_EQ(pixelAt(x, y), 3) << x << "," << y;
    }
}

}  // namespace
