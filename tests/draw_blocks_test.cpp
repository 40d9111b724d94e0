#include <gtest/gtest.h>

#include "draw/blocks.h"
#include "draw/frames.h"
#include "platform/screen.h"

namespace {

class BlocksTest : public ::testing::Test {
protected:
    void SetUp() override { selectGraphicsMode(); }
};

int pixelsNotOf(int x1, int y1, int x2, int y2, int c) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += pixelAt(x, y) != c;
    return n;
}

TEST_F(BlocksTest, StyleOneBlankErasesTheWholeCell) {
    fillBox(0, 240, 100, 280, 9);
    paintBlock(248, 12, 16, 56, 12, 1, 0);
    EXPECT_EQ(pixelsNotOf(12, 248, 68, 264, 0), 0);
    EXPECT_EQ(pixelAt(11, 248), 9);
    EXPECT_EQ(pixelAt(69, 264), 9);
    EXPECT_EQ(pixelAt(12, 265), 9);
}

TEST_F(BlocksTest, StyleOneIsOneRaisedBoxInTheColoursFill) {
    struct Case {
        BlockColor color;
        int fill;
    };
    const Case cases[] = {{0, 4}, {1, 12}, {2, 10}, {3, 1}, {4, 14}, {5, 5}, {6, 9}, {7, 6}, {8, 2}, {9, 3},
                          {11, 7}, {10, 0}, {13, 0}, {-1, 0}};
    for (const Case& c : cases) {
        selectGraphicsMode();
        paintBlock(100, 200, 16, 56, c.color, 1, 0);
        EXPECT_EQ(pixelAt(230, 108), c.fill) << c.color;
        EXPECT_EQ(pixelAt(200, 100), 15) << c.color;
        EXPECT_EQ(pixelAt(256, 100), 8) << c.color;
        EXPECT_EQ(pixelAt(200, 116), 8) << c.color;
        EXPECT_EQ(pixelsNotOf(201, 101, 255, 115, c.fill), 0) << c.color;
    }
}

TEST_F(BlocksTest, StylesOutsideTheTablePaintNothing) {
    for (BlockStyle style : {0, 23, -1, 100}) {
        paintBlock(100, 200, 16, 56, 3, style, 0);
        EXPECT_EQ(pixelsNotOf(0, 0, kScreenWidth - 1, kScreenHeight - 1, 0), 0) << style;
    }
}

TEST_F(BlocksTest, BlankInAnotherStyleIsNotAnErase) {
    fillBox(190, 90, 270, 130, 6);
    paintBlock(100, 200, 16, 56, 12, 2, 0);
    EXPECT_EQ(pixelAt(200, 100), 15);
    EXPECT_EQ(pixelAt(256, 116), 8);
    EXPECT_EQ(pixelAt(205, 105), 0);
    // The sunken centre panel: dark top-left, light bottom-right.
    EXPECT_EQ(pixelAt(215, 104), 8);
    EXPECT_EQ(pixelAt(241, 112), 15);
}

// Where a style's pieces leave the screen as it was: painted over a box of colour 6.
TEST_F(BlocksTest, WhatEachStyleLeavesUntouched) {
    struct Case {
        BlockStyle style;
        int dx, dy;
        bool untouched;
    };
    const Case cases[] = {
        // 9: two halves one above the other; the bottom row stays.
        {9, 28, 16, true}, {9, 0, 16, true}, {9, 56, 16, true}, {9, 28, 15, false}, {9, 28, 7, false},
        {9, 28, 8, false},
        // 14: four quarters around a hole; the bottom row stays.
        {14, 10, 16, true}, {14, 56, 16, true}, {14, 27, 4, false}, {14, 10, 7, false}, {14, 56, 15, false},
        // 17: six cells; the bottom row stays.
        {17, 30, 16, true}, {17, 0, 16, true}, {17, 18, 3, false}, {17, 56, 3, false},
        // 19: the right-hand column and the bottom row under the middle cells stay.
        {19, 56, 3, true}, {19, 56, 16, true}, {19, 28, 16, true}, {19, 18, 16, true}, {19, 37, 16, true},
        {19, 38, 16, false}, {19, 17, 16, false}, {19, 28, 7, false}, {19, 55, 3, false},
        // 20: only the middle column and the two side squares are painted.
        {20, 1, 1, true}, {20, 55, 15, true}, {20, 19, 0, false}, {20, 37, 16, false}, {20, 18, 8, true},
        {20, 38, 8, true}, {20, 3, 3, true}, {20, 4, 3, false}, {20, 14, 11, false}, {20, 15, 11, true},
        {20, 4, 12, true}, {20, 53, 7, true},
        // 21: the gaps between the four corner pieces and the centre piece.
        {21, 20, 1, true}, {21, 17, 5, true}, {21, 16, 5, false}, {21, 18, 5, true}, {21, 19, 5, false},
        {21, 5, 8, true}, {21, 5, 9, false}, {21, 5, 7, false}, {21, 40, 16, true}, {21, 28, 12, true},
        {21, 28, 11, false}, {21, 28, 2, true},
        // Whole-block styles leave nothing.
        {1, 28, 16, false}, {22, 56, 16, false},
    };
    const int y = 100, x = 200;
    for (const Case& c : cases) {
        selectGraphicsMode();
        fillBox(x - 5, y - 5, x + 60, y + 20, 6);
        paintBlock(y, x, 16, 56, 0, c.style, 0);
        EXPECT_EQ(pixelAt(x + c.dx, y + c.dy) == 6, c.untouched)
            << "style " << c.style << " at (x + " << c.dx << ", y + " << c.dy << ") is " << pixelAt(x + c.dx, y + c.dy);
        EXPECT_EQ(pixelAt(x - 1, y - 1), 6);
        EXPECT_EQ(pixelAt(x + 57, y + 17), 6);
    }
}

TEST_F(BlocksTest, StyleNineHalvesAtRowOneHundred) {
    fillBox(190, 90, 270, 130, 6);
    paintBlock(100, 200, 16, 56, 2, 9, 0);
    for (int x = 200; x <= 256; ++x) {
        EXPECT_EQ(pixelAt(x, 116), 6) << x;
        EXPECT_EQ(pixelAt(x, 115), 8) << x;  // dark bottom edge of the lower half
        EXPECT_EQ(pixelAt(x, 107), 8) << x;  // and of the upper half
        EXPECT_EQ(pixelAt(x, 108), x == 256 ? 8 : 15) << x;
        EXPECT_EQ(pixelAt(x, 100), x == 256 ? 8 : 15) << x;
    }
    EXPECT_EQ(pixelAt(230, 103), 3);  // upper half of colour 2
    EXPECT_EQ(pixelAt(230, 112), 4);  // lower half
}

TEST_F(BlocksTest, HoleColours) {
    struct Case {
        BlockStyle style;
        BlockColor color;
        int16_t hole;
        int dx, dy;
        int expected;
    };
    const Case cases[] = {
        // Style 12's three holes, in the middle of each.
        {12, 3, 0, 12, 8, 0}, {12, 3, 8, 27, 8, 8}, {12, 3, 7, 42, 8, 7}, {12, 11, 8, 12, 8, 8},
        {12, 11, 8, 27, 8, 8}, {12, 11, 8, 42, 8, 8}, {12, 12, 7, 27, 8, 7},
        // Colours 1 and 3 are exchanged against style 1.
        {12, 1, 0, 3, 3, 1}, {12, 3, 0, 3, 3, 12},
        // Style 13's hole bar, style 15's centre, style 16's three holes.
        {13, 5, 8, 10, 7, 8}, {13, 5, 8, 27, 4, 13}, {15, 4, 7, 27, 8, 7}, {15, 4, 0, 27, 8, 0},
        {16, 2, 7, 9, 7, 7}, {16, 2, 8, 28, 7, 8}, {16, 2, 0, 47, 7, 0}, {16, 2, 0, 28, 1, 9},
        // Style 14's centre hole: the hole colour, except 7 in a completed column.
        {14, 4, 8, 27, 6, 8}, {14, 4, 0, 27, 6, 0}, {14, 11, 8, 27, 6, 7}, {14, 11, 0, 27, 6, 7},
        {14, 12, 8, 27, 6, 8},
        // Styles outside 12..16 ignore the hole colour.
        {7, 0, 8, 12, 8, 3}, {20, 0, 8, 28, 7, 1},
    };
    for (const Case& c : cases) {
        selectGraphicsMode();
        paintBlock(100, 200, 16, 56, c.color, c.style, c.hole);
        EXPECT_EQ(pixelAt(200 + c.dx, 100 + c.dy), c.expected)
            << "style " << c.style << " colour " << c.color << " hole " << c.hole;
    }
}

TEST_F(BlocksTest, PiecesAreSunkenOrRaisedAsTheStyleSays) {
    // Style 7's first square, x 207..217, y 103..113, is sunken on a raised block:
    // dark top and left, light right and bottom, the two odd corners light.
    paintBlock(100, 200, 16, 56, 0, 7, 0);
    struct Case {
        int x, y, color;
    };
    const Case cases[] = {{207, 103, 8}, {212, 103, 8}, {207, 108, 8}, {217, 103, 15}, {207, 113, 15},
                          {217, 113, 15}, {212, 113, 15}, {217, 108, 15}, {212, 108, 3}, {206, 108, 12},
                          {200, 100, 15}, {256, 100, 8}};
    for (const Case& c : cases) EXPECT_EQ(pixelAt(c.x, c.y), c.color) << c.x << ", " << c.y;
}

// The pieces follow the block's size: halves round to the even neighbour.
TEST_F(BlocksTest, PieceRectanglesFollowTheBlockSize) {
    // Style 3 with w = 57 at x = 101: the right half starts at round(101 + 28.5) = 130
    // (the even neighbour) and is round(28.5) = 28 wide; the left is round(27.5) = 28 wide.
    paintBlock(10, 101, 16, 57, 0, 3, 0);
    EXPECT_EQ(pixelAt(101, 10), 15);
    EXPECT_EQ(pixelAt(129, 20), 8);   // right edge of the left half at 101 + 28
    EXPECT_EQ(pixelAt(130, 20), 15);  // left edge of the right half
    EXPECT_EQ(pixelAt(158, 20), 8);   // right edge of the right half at 130 + 28
    EXPECT_EQ(pixelAt(159, 20), 0);
    // At x = 100 the right half starts at round(128.5) = 128.
    selectGraphicsMode();
    paintBlock(10, 100, 16, 57, 0, 3, 0);
    EXPECT_EQ(pixelAt(128, 20), 15);
    EXPECT_EQ(pixelAt(127, 20), 12);  // the left half, 100..128, lies under it
    EXPECT_EQ(pixelAt(156, 20), 8);
    EXPECT_EQ(pixelAt(157, 20), 0);
    // Style 9 with h = 21: halves of round(9.5) = 10 rows, the lower at y + round(10.5) = y + 10.
    selectGraphicsMode();
    paintBlock(100, 10, 21, 56, 0, 9, 0);
    // The upper half covers rows 100..110 and the lower 110..120: its top edge lies over the other's bottom.
    EXPECT_EQ(pixelAt(30, 109), 12);
    EXPECT_EQ(pixelAt(30, 110), 15);
    EXPECT_EQ(pixelAt(30, 120), 8);
    EXPECT_EQ(pixelAt(30, 121), 0);
}

}  // namespace
