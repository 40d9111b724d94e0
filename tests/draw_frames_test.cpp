#include <gtest/gtest.h>

#include <vector>

#include "draw/frames.h"
#include "platform/screen.h"

namespace {

class FramesTest : public ::testing::Test {
protected:
    void SetUp() override { selectGraphicsMode(); }
};

struct PixelFact {
    int x, y, color;
};

void expectPixels(std::initializer_list<PixelFact> facts) {
    for (const PixelFact& f : facts) EXPECT_EQ(pixelAt(f.x, f.y), f.color) << "at (" << f.x << ", " << f.y << ")";
}

// Counts the pixels of a rectangle that are not colour c.
int pixelsNotOf(int x1, int y1, int x2, int y2, int c) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += pixelAt(x, y) != c;
    return n;
}

TEST_F(FramesTest, BevelFrameEndsItsOtherCornersInTheDarkColourAndLeavesTheInside) {
    fillBox(0, 0, 100, 100, 3);
    drawBevelFrame(10, 20, 5, 30, 15, 8);
    expectPixels({{20, 10, 15}, {49, 10, 15}, {50, 10, 8}, {20, 14, 15}, {20, 15, 8}, {50, 15, 8},
                  {35, 10, 15}, {20, 12, 15}, {50, 12, 8}, {35, 15, 8}, {19, 10, 3}, {51, 15, 3}, {20, 16, 3}});
    EXPECT_EQ(pixelsNotOf(21, 11, 49, 14, 3), 0);
}

TEST_F(FramesTest, BevelFrameOfNoSizeIsOnePixelOfTheDarkColour) {
    drawBevelFrame(40, 40, 0, 0, 15, 8);
    expectPixels({{40, 40, 8}, {41, 40, 0}, {40, 41, 0}, {39, 40, 0}, {40, 39, 0}});
}

TEST_F(FramesTest, RaisedBoxOfABlock) {
    drawRaisedBox(100, 200, 16, 56, 4, 4, 15, 8);
    expectPixels({{200, 100, 15}, {255, 100, 15}, {256, 100, 8}, {200, 116, 8}, {200, 115, 15}, {256, 116, 8},
                  {256, 101, 8}, {230, 116, 8}, {201, 101, 4}, {255, 115, 4}, {204, 104, 4}, {199, 100, 0},
                  {257, 100, 0}, {200, 99, 0}, {200, 117, 0}});
    EXPECT_EQ(pixelsNotOf(201, 101, 255, 115, 4), 0);
}

TEST_F(FramesTest, RaisedBoxInsetOutlineSitsFourPixelsIn) {
    drawRaisedBox(10, 10, 20, 30, 7, 2, 15, 8);
    expectPixels({{14, 14, 2}, {36, 14, 2}, {14, 26, 2}, {36, 26, 2}, {25, 14, 2}, {14, 20, 2},
                  {13, 14, 7}, {15, 15, 7}, {37, 26, 7}, {25, 13, 7}, {25, 27, 7}});
}

TEST_F(FramesTest, LowBoxGetsItsInsetBetweenSwappedCorners) {
    // Height 5: the outline's rows are y + 4 and y + 1.
    drawRaisedBox(50, 50, 5, 30, 7, 2, 15, 8);
    for (int x = 54; x <= 76; ++x) {
        EXPECT_EQ(pixelAt(x, 51), 2) << x;
        EXPECT_EQ(pixelAt(x, 54), 2) << x;
        EXPECT_EQ(pixelAt(x, 52), x == 54 || x == 76 ? 2 : 7) << x;
    }
    expectPixels({{53, 52, 7}, {77, 52, 7}, {60, 50, 15}, {60, 55, 8}});
}

TEST_F(FramesTest, NarrowPostHasItsInsetOnePixelOutsideOnEachSide) {
    // A 3-pixel-wide piece (width 2) over a grey panel: the inset columns are x + 4 and x - 2.
    fillBox(0, 0, 100, 100, 7);
    drawRaisedBox(20, 40, 30, 2, 4, 12, 15, 8);
    for (int y = 24; y <= 46; ++y) {
        EXPECT_EQ(pixelAt(38, y), 12) << y;
        EXPECT_EQ(pixelAt(44, y), 12) << y;
    }
    // The rows of the outline cross the piece; its edges are drawn over them.
    expectPixels({{39, 24, 12}, {40, 24, 15}, {41, 24, 12}, {42, 24, 8}, {43, 24, 12},
                  {37, 24, 7}, {45, 24, 7}, {38, 23, 7}, {38, 47, 7}, {41, 30, 4}});
}

TEST_F(FramesTest, GrooveOfThePlayfieldFrame) {
    fillBox(220, 70, 440, 200, 3);
    drawGroovedFrame(75, 225, 193, 435, 15, 7, 8);
    // The edge lines themselves stay as they were.
    for (int x = 225; x <= 435; ++x) {
        EXPECT_EQ(pixelAt(x, 75), 3) << x;
        EXPECT_EQ(pixelAt(x, 193), 3) << x;
    }
    for (int y = 75; y <= 193; ++y) {
        EXPECT_EQ(pixelAt(225, y), 3) << y;
        EXPECT_EQ(pixelAt(435, y), 3) << y;
    }
    expectPixels({{226, 76, 15}, {434, 192, 8}});
    // Only pixels 1..4 inside the edges are touched.
    EXPECT_EQ(pixelsNotOf(230, 80, 430, 188, 3), 0);
}

TEST_F(FramesTest, GrooveLinesAndMitredEnds) {
    fillBox(0, 0, 200, 200, 3);
    const int top = 10, left = 20, bottom = 60, right = 120;
    drawGroovedFrame(top, left, bottom, right, 15, 7, 8);
    struct Case {
        const char* what;
        int x, y, color;
    };
    const Case cases[] = {
        // Sides, outer to inner, in the middle of the height.
        {"left 1", left + 1, 35, 15}, {"left 2", left + 2, 35, 7}, {"left 3", left + 3, 35, 8},
        {"left 4", left + 4, 35, 8}, {"right 1", right - 1, 35, 8}, {"right 2", right - 2, 35, 7},
        {"right 3", right - 3, 35, 15}, {"right 4", right - 4, 35, 15},
        // Top lines.
        {"top 1", 70, top + 1, 15}, {"top 2", 70, top + 2, 7}, {"top 3", 70, top + 3, 8}, {"top 4", 70, top + 4, 3},
        // Bottom lines.
        {"bottom 1", 70, bottom - 1, 8}, {"bottom 2", 70, bottom - 2, 7}, {"bottom 3", 70, bottom - 3, 15},
        {"bottom 4", 70, bottom - 4, 3},
        // Top-right: the top lines stop short, leaving the right side's colours.
        {"top 1 end", right - 2, top + 1, 15}, {"right 1 top", right - 1, top + 1, 8},
        {"top 2 end", right - 3, top + 2, 7}, {"right 2 at top 2", right - 2, top + 2, 7},
        {"top 3 end", right - 5, top + 3, 8}, {"notch between top 3 and right 4", right - 4, top + 3, 3},
        {"right 3 at top 3", right - 3, top + 3, 15},
        // Top-left: the top lines run over the left side's ends.
        {"top 1 over left 1", left + 1, top + 1, 15}, {"top 2 over left 2", left + 2, top + 2, 7},
        {"top 3 over left 3", left + 3, top + 3, 8}, {"left 4 at top 4", left + 4, top + 4, 8},
        // Bottom-left: the bottom lines start late.
        {"bottom 1 start", left + 1, bottom - 1, 8}, {"left 2 at bottom 2", left + 2, bottom - 2, 7},
        {"bottom 2 start", left + 3, bottom - 2, 7}, {"notch between left 4 and bottom 3", left + 4, bottom - 3, 3},
        {"left 3 at bottom 3", left + 3, bottom - 3, 8}, {"bottom 3 start", left + 5, bottom - 3, 15},
        // Bottom-right.
        {"bottom 1 end", right - 1, bottom - 1, 8}, {"bottom 2 end", right - 2, bottom - 2, 7},
        {"bottom 3 end", right - 3, bottom - 3, 15}, {"right 4 at bottom 4", right - 4, bottom - 4, 15},
        // Corners of the side lines reach exactly row top + i and bottom - i.
        {"left 4 above its start", left + 4, top + 3, 8}, {"right 3 above its start", right - 3, top + 2, 7},
        {"inside corner", left + 5, top + 4, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(pixelAt(c.x, c.y), c.color) << c.what;
}

// A screen of every attribute in turn, so that a pixel painted that should
// not be, or left that should be painted, shows.
void paintMottledScreen() {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) setPixel(x, y, (x * 7 + y * 3) % 16);
}

TEST_F(FramesTest, RaisedBoxIsItsFillOutlineAndEdgesInThatOrderAtAnySizeAndPlace) {
    // The box is painted a row at a time where it can be: it must leave the
    // very pixels of its fill, inset outline and four edges drawn in turn.
    struct Place {
        int x, y;
    };
    paintMottledScreen();
    const auto background = theCanvas().pixels;
    int compared = 0;
    // Every size up to 18 each way, and the widths where the inside's stores
    // change, a block's among them.
    std::vector<int> widths;
    for (int width = -2; width <= 18; ++width) widths.push_back(width);
    for (int width : {20, 31, 32, 33, 34, 35, 47, 56, 64, 65, 66, 67, 80, 258}) widths.push_back(width);
    for (int height = -2; height <= 18; ++height)
        for (int width : widths) {
            const Place places[] = {{100, 100}, {0, 0}, {639 - width, 349 - height}, {-2, 50}, {50, -3},
                                    {636, 120}, {200, 347}, {2, 60}, {634 - width, 200}};
            for (const Place& at : places)
                for (const int inset : {4, 12}) {
                    theCanvas().pixels = background;
                    const int right = at.x + width, bottom = at.y + height;
                    fillBox(at.x, at.y, right, bottom, 4);
                    drawBoxOutline(at.x + 4, at.y + 4, right - 4, bottom - 4, inset);
                    drawLine(at.x, at.y, right - 1, at.y, 15);
                    drawLine(at.x, at.y, at.x, bottom, 15);
                    drawLine(right, at.y, right, bottom, 8);
                    drawLine(at.x, bottom, right, bottom, 8);
                    const auto expected = theCanvas().pixels;
                    theCanvas().pixels = background;
                    drawRaisedBox(static_cast<int16_t>(at.y), static_cast<int16_t>(at.x), static_cast<int16_t>(height),
                                  static_cast<int16_t>(width), 4, static_cast<int16_t>(inset), 15, 8);
                    ASSERT_TRUE(theCanvas().pixels == expected) << "a box " << width << " x " << height << " at ("
                                                                << at.x << ", " << at.y << "), inset " << inset;
                    ++compared;
                }
        }
    EXPECT_EQ(compared, 21 * static_cast<int>(widths.size()) * 9 * 2);
}

TEST_F(FramesTest, ShapesOffTheScreenAreClipped) {
    drawRaisedBox(340, 630, 16, 56, 4, 4, 15, 8);
    drawGroovedFrame(-10, -10, 5, 5, 15, 7, 8);
    drawBevelFrame(-5, 600, 10, 100, 15, 8);
    expectPixels({{630, 340, 15}, {639, 340, 15}, {630, 349, 15}, {635, 345, 4}, {600, 5, 8}, {600, 0, 15},
                  {4, 4, 8}, {3, 3, 7}});
}

}  // namespace
