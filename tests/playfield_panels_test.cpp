/*
 * Draws the panels around the board and reads them back, the lettering as text through a test font
 * and the frames as single pixels. Most panels take a first argument that is 1 to draw frame,
 * label and value, or 0 to refresh the value alone; legend items use it for pressed or normal, and
 * the selection panel has three modes. Some values come from gameState and others are passed in,
 * so a test sets the state before it draws. Values are often drawn over earlier ones, because a
 * refresh has to remove the old digits.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/game_state.h"
#include "platform/screen.h"
#include "playfield/legend.h"
#include "playfield/panels.h"
#include "playfield/playfield.h"
#include "support/code_font.h"
#include "text/graphics_text.h"

namespace {

class PanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        selectGraphicsMode();
        fonts.install();
        gameState = GameState{};
        // The mode switch leaves the screen black, while the panels expect to be drawn on grey.
        fillBox(0, 280, 639, 349, 7);  // the bottom panel's grey
    }
    void TearDown() override { keepRomFont14Location(nullptr); }
    CodeFonts fonts;
};

int pixelsNotOf(int x1, int y1, int x2, int y2, int c) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += pixelAt(x, y) != c;
    return n;
}

// Only the strip from y 280 down, enough to compare two drawings of the legend pixel by pixel.
SavedRect bottomPanel() { return saveRect(0, 280, 639, 349); }

// Value pens: behind "Timer " (30 + 6 x 8) plus 2, "Round" (155 + 5 x 9) plus 4,
// "Colors" (415 + 6 x 8), "Score " (521 + 6 x 8).
constexpr int kTimerValueX = 80, kRoundValueX = 204, kColorsValueX = 463, kScoreValueX = 569;

TEST_F(PanelsTest, TimerShowsMinutesAndTwoDigitSeconds) {
    struct Case {
        int16_t timeLeft;
        const char* text;
    };
    const Case cases[] = {{300, "5:00"}, {299, "4:59"}, {200, "3:20"}, {60, "1:00"},
                          {59, "0:59"},  {9, "0:09"},   {0, "0:00"}};
    drawTimerPanel(1);
    for (const Case& c : cases) {
        gameState.timeLeft = c.timeLeft;
        // The time comes from gameState: 299 seconds are 4 x 60 + 59 and show as 4:59. The label
        // drawn once before the loop must survive these refreshes, which is checked after it.
        drawTimerPanel(0);
        // Each value is read after the one before, so any remains of it would show.
        EXPECT_EQ(readCodeText(kTimerValueX, 295, 4, 10, 0), c.text) << c.timeLeft;
    }
    EXPECT_EQ(readCodeText(30, 295, 6, 8, 1), "Timer ");
    EXPECT_EQ(pixelAt(20, 290), 8);
    EXPECT_EQ(pixelAt(125, 310), 15);
}

TEST_F(PanelsTest, RoundAndColoursAreRightAlignedInThree) {
    drawRoundPanel(1);
    drawColorsPanel(1, 20);
    EXPECT_EQ(readCodeText(155, 295, 5, 9, 4), "Round");
    // The fresh GameState has round 0, padded to three places.
    EXPECT_EQ(readCodeText(kRoundValueX, 295, 3, 9, 0), "  0");
    EXPECT_EQ(readCodeText(415, 295, 6, 8, 2), "Colors");
    EXPECT_EQ(readCodeText(kColorsValueX, 295, 3, 10, 0), " 20");
    for (int16_t round : {1, 11}) {
        gameState.round = round;
        drawRoundPanel(1);
        EXPECT_EQ(readCodeText(kRoundValueX, 295, 3, 9, 0), round == 1 ? "  1" : " 11");
    }
    // Refreshing 20 to 0 must blank the old 2, or the panel would still read 20.
    drawColorsPanel(0, 0);
    EXPECT_EQ(readCodeText(kColorsValueX, 295, 3, 10, 0), "  0");
    drawColorsPanel(0, 115);
    EXPECT_EQ(readCodeText(kColorsValueX, 295, 3, 10, 0), "115");
}

TEST_F(PanelsTest, ScoreHasLeadingZerosToFivePlaces) {
    struct Case {
        int32_t score;
        const char* text;
    };
    const Case cases[] = {{0, "00000"},    {9, "00009"},    {10, "00010"},   {75, "00075"},
                          {999, "00999"},  {1000, "01000"}, {9999, "09999"}, {10000, "10000"},
                          {88000, "88000"}};
    // Starts with all five places filled, so a place that is not redrawn would show an old digit.
    drawScorePanel(1, 88888);
    for (const Case& c : cases) {
        drawScorePanel(0, c.score);
        EXPECT_EQ(readCodeText(kScoreValueX, 295, 5, 10, 0), c.text) << c.score;
    }
    EXPECT_EQ(readCodeText(521, 295, 6, 8, 1), "Score ");
}

TEST_F(PanelsTest, LevelPanelNamesTheLevelInARaisedFrame) {
    const char* names[] = {"   Novice   ", "Intermediate", "  Advanced  "};
    // Only the first pass draws the frame. Each name is padded to 12 characters, so it covers the
    // one before: "Intermediate" fills them all and "Novice" has three blanks on either side.
    for (Level level = 3; level >= 1; --level) {
        drawLevelPanel(level == 3 ? 1 : 0, level);
        EXPECT_EQ(readCodeText(277, 295, 12, 8, 4), names[level - 1]) << level;
    }
    EXPECT_EQ(pixelAt(260, 290), 15);
    EXPECT_EQ(pixelAt(385, 310), 8);
}

TEST_F(PanelsTest, PercentageAndItsBar) {
    struct Case {
        int16_t blocks;
        const char* text;
        int barWidth;  // 0: no bar
    };
    // The board counts as full at 80 blocks. Percentages are cut, not rounded: 79 / 80 is 98.75
    // and shows 98%. The bar widths follow from the cut percentage, 70 x 98 / 100 = 68.6, so 68,
    // where the block count itself would give 69. At 5% there is no bar yet.
    const Case cases[] = {{0, "  0%", 0},  {4, "  5%", 0},  {5, "  6%", 4},
                          {36, " 45%", 31}, {79, " 98%", 68}, {80, "100%", 70}};
    for (const Case& c : cases) {
        selectGraphicsMode();
        drawPercentPanel(1, c.blocks);
        EXPECT_EQ(readCodeText(265, 325, 4, 10, 4), c.text) << c.blocks;
        // Inside the trough: the bar's fill up to its right edge, then the trough grey.
        for (int x = 311; x <= 379; ++x) {
            // The bar starts at x 310 and its right edge has colour 8. For 5 blocks the width is
            // 4, so 311..313 are filled, 314 is the edge and the rest is trough. At 100% the edge
            // falls on 380, just outside the loop.
            int expected = c.barWidth == 0 ? 7 : x < 310 + c.barWidth ? 4 : x == 310 + c.barWidth ? 8 : 7;
            ASSERT_EQ(pixelAt(x, 330), expected) << c.blocks << " at x " << x;
        }
    }
}

TEST_F(PanelsTest, AShorterBarLeavesNothingOfTheLongerOne) {
    drawPercentPanel(1, 0);
    drawPercentPanel(0, 80);
    // What a wipe-out does: the frame (and trough) first, then the value alone.
    drawPercentPanel(1, 8);
    drawPercentPanel(0, 8);
    SavedRect after = saveRect(260, 320, 385, 340);

    selectGraphicsMode();
    // The mode switch has cleared the screen, so the grey must be laid again for the two pictures
    // to match.
    fillBox(0, 280, 639, 349, 7);
    drawPercentPanel(1, 8);
    SavedRect fresh = saveRect(260, 320, 385, 340);
    EXPECT_EQ(after.pixels, fresh.pixels);
    // 8 blocks are 10%, a bar 7 wide with its edge at 317: 316 is still filled and 318 is already
    // trough.
    EXPECT_EQ(pixelAt(316, 330), 4);
    EXPECT_EQ(pixelAt(318, 330), 7);

    // Without the frame the longer bar would stay: that is why the frame comes first.
    drawPercentPanel(0, 80);
    drawPercentPanel(0, 8);
    EXPECT_EQ(pixelAt(350, 330), 4);
}

TEST_F(PanelsTest, LegendItemsPressedAndNormal) {
    struct Case {
        int16_t item;
        int frameX, width, penX;
        const char* keyText;
        const char* word;
    };
    const Case cases[] = {{1, 20, 105, 40, "F1: ", "Help"},
                          {2, 145, 90, 155, "F2: ", "Pause"},
                          {3, 405, 95, 415, "F3: ", "Colors"},
                          {4, 515, 105, 535, "ESC: ", "Quit"}};
    for (const Case& c : cases) {
        selectGraphicsMode();
        fillBox(0, 280, 639, 349, 7);
        drawLegendItem(0, c.item);
        SavedRect normal = bottomPanel();
        const int keyLength = static_cast<int>(std::string(c.keyText).size());
        // The word starts where the key text ends: "F1: " has four characters of 8 pixels, so 40 +
        // 32 = 72.
        const int wordX = c.penX + 8 * keyLength;
        const int wordLength = static_cast<int>(std::string(c.word).size());
        EXPECT_EQ(readCodeText(c.penX, 325, keyLength, 8, 4), c.keyText);
        EXPECT_EQ(readCodeText(wordX, 325, wordLength, 8, 2), c.word);
        EXPECT_EQ(pixelAt(c.frameX, 320), 15);
        EXPECT_EQ(pixelAt(c.frameX + c.width, 340), 8);

        drawLegendItem(1, c.item);
        EXPECT_EQ(readCodeText(c.penX, 325, keyLength, 8, 14), c.keyText);
        EXPECT_EQ(readCodeText(wordX, 325, wordLength, 8, 14), c.word);
        // Pressing swaps the light and dark corners and turns both texts to colour 14.
        EXPECT_EQ(pixelAt(c.frameX, 320), 8);
        EXPECT_EQ(pixelAt(c.frameX + c.width, 340), 15);

        drawLegendItem(0, c.item);
        // Releasing the item must restore the first drawing exactly, with nothing of the pressed
        // look left.
        EXPECT_EQ(bottomPanel().pixels, normal.pixels) << c.item;
    }
    selectGraphicsMode();
    // Items are numbered 1 to 4; the numbers just outside that range draw nothing.
    drawLegendItem(1, 0);
    drawLegendItem(1, 5);
    EXPECT_EQ(pixelsNotOf(0, 0, 639, 349, 0), 0);
}

TEST_F(PanelsTest, ColumnCursorIsABracketUnderTheColumn) {
    for (int16_t column : {1, 5, 8}) {
        selectGraphicsMode();
        drawColumnCursor(column, 15);
        // Columns are 80 pixels wide and count from 1, so column 5 starts at 320 and its bracket
        // may cover 325..394.
        const int x0 = 80 * (column - 1);
        // Nothing outside x0 + 5 .. x0 + 74, y 255 .. 271.
        int inside = 0;
        for (int y = 250; y <= 275; ++y)
            for (int x = 0; x < 640; ++x)
                if (pixelAt(x, y) != 0) {
                    // The posts are narrower than their inset outline, which stands one
                    // pixel outside each of them.
                    ASSERT_TRUE(x >= x0 + 5 && x <= x0 + 74 && y >= 255 && y <= 271) << x << "," << y;
                    ++inside;
                }
        EXPECT_GT(inside, 0);
        EXPECT_EQ(pixelAt(x0 + 40, 268), 15);  // bar under the cell
        EXPECT_EQ(pixelAt(x0 + 40, 271), 7);   // its lower edge
        EXPECT_EQ(pixelAt(x0 + 73, 263), 15);  // right post's right edge
        EXPECT_EQ(pixelAt(x0 + 6, 260), 15);   // left post's left edge
        EXPECT_EQ(pixelAt(x0 + 40, 260), 0);   // the cell itself stays free
        // Drawing the same column in another colour replaces the bracket without clearing it
        // first.
        drawColumnCursor(column, 8);
        EXPECT_EQ(pixelAt(x0 + 40, 268), 8);
    }
}

TEST_F(PanelsTest, PlayfieldAtTheStartOfAGame) {
    selectGraphicsMode();
    gameState.timeLeft = 300;
    // The arguments are the colours left, the score and the level, shown as 20, 00000 and Novice.
    // The time and round come from gameState, so timeLeft is set beforehand.
    drawPlayfield(20, 0, 1);
    EXPECT_EQ(readCodeText(kTimerValueX, 295, 4, 10, 0), "5:00");
    EXPECT_EQ(readCodeText(kRoundValueX, 295, 3, 9, 0), "  0");
    EXPECT_EQ(readCodeText(kColorsValueX, 295, 3, 10, 0), " 20");
    EXPECT_EQ(readCodeText(kScoreValueX, 295, 5, 10, 0), "00000");
    EXPECT_EQ(readCodeText(277, 295, 12, 8, 4), "   Novice   ");
    EXPECT_EQ(readCodeText(265, 325, 4, 10, 4), "  0%");
    EXPECT_EQ(readCodeText(40, 325, 4, 8, 4), "F1: ");
    EXPECT_EQ(readCodeText(535, 325, 5, 8, 4), "ESC: ");
    // All eight cursors start in colour 8.
    for (int16_t column = 1; column <= 8; ++column) EXPECT_EQ(pixelAt(80 * (column - 1) + 40, 268), 8);
    EXPECT_EQ(pixelAt(0, 280), 15);
    EXPECT_EQ(pixelAt(639, 348), 8);
    // The board area stays black.
    EXPECT_EQ(pixelsNotOf(0, 18, 639, 254, 0), 0);
}

TEST_F(PanelsTest, SelectionPanelInItsThreeModes) {
    drawSelectionPanel(1);
    EXPECT_EQ(pixelAt(200, 25), 15);
    EXPECT_EQ(pixelAt(450, 65), 8);
    EXPECT_EQ(pixelAt(320, 45), 7);
    SavedRect drawn = saveRect(200, 25, 450, 65);
    // Fills part of the inside with a colour the panel does not use, so mode -1 has something to
    // wipe.
    fillBox(215, 32, 435, 58, 9);  // candidates and the plate
    drawSelectionPanel(-1);
    // The inside is grey again and the frame is as it was.
    EXPECT_EQ(pixelsNotOf(206, 31, 444, 59, 7), 0);
    EXPECT_EQ(saveRect(200, 25, 450, 65).pixels, drawn.pixels);
    drawSelectionPanel(0);
    // Mode 0 removes the whole panel, frame included. The check stops at 279 because the grey
    // strip begins at 280.
    EXPECT_EQ(pixelsNotOf(0, 0, 639, 279, 0), 0);
}

}  // namespace
