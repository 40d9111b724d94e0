/*
 * Runs each outcome screen on the headless display over a background of colour 5 and checks it at
 * two moments: while it stands and after it has returned. A wait hook copies the whole screen at
 * the first wait into file-level state, and shownAt reads that copy, while pixelAt reads the live
 * screen. The captured flag has to be cleared before each run, or the copy from an earlier screen
 * would be kept. Time is read from the headless clock, and queued keys show whether a screen
 * consumes them.
 */
#include <gtest/gtest.h>

#include "model/game_state.h"
#include "outcome/outcome.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "support/code_font.h"
#include "text/graphics_text.h"

namespace {

// What the screen showed at the first wait of a modal screen.
SavedRect shownWhileWaiting;
bool captured = false;
void captureScreen(WaitKind) {
    if (captured) return;
    shownWhileWaiting = saveRect(0, 0, 639, 349);
    captured = true;
}
// Pixels are stored row by row, 640 to a row. Check captured first, since without a new capture
// this reads an earlier test's picture or throws on an empty one.
int shownAt(int x, int y) { return shownWhileWaiting.pixels.at(static_cast<size_t>(y * 640 + x)); }

class OutcomeScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        configureHeadless({});
        selectGraphicsMode();
        fonts.install();
        gameState = GameState{};
        clearKeyBuffer();
        // None of the colours expected inside the screens is 5, so anything left behind or not
        // restored stands out.
        fillBox(0, 0, 639, 349, 5);
        captured = false;
        setHeadlessWaitHook(captureScreen);
    }
    void TearDown() override {
        setHeadlessWaitHook(nullptr);
        // The fonts member is destroyed with the fixture, so the font location is cleared before
        // that.
        keepRomFont14Location(nullptr);
        clearKeyBuffer();
    }
    CodeFonts fonts;
};

// Both corners are included: the banner's 215..440 by 100..145 covers 226 x 46 = 10396 pixels.
int pixelsNotOf(int x1, int y1, int x2, int y2, int c) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += pixelAt(x, y) != c;
    return n;
}

TEST_F(OutcomeScreensTest, TheRoundBannerLeavesItsRectangleBlack) {
    const int64_t start = headlessElapsedMs();
    showRoundBanner(1);
    EXPECT_GE(headlessElapsedMs() - start, 2000);
    ASSERT_TRUE(captured);
    EXPECT_EQ(shownAt(215, 100), 15);
    EXPECT_EQ(shownAt(440, 145), 8);
    EXPECT_EQ(shownAt(222, 140), 7);
    EXPECT_EQ(pixelsNotOf(215, 100, 440, 145, 0), 0);
    // Everything else is as it was.
    EXPECT_EQ(pixelsNotOf(0, 0, 639, 99, 5), 0);
    EXPECT_EQ(pixelsNotOf(0, 146, 639, 349, 5), 0);
    EXPECT_EQ(pixelAt(214, 120), 5);
    EXPECT_EQ(pixelAt(441, 120), 5);
}

TEST_F(OutcomeScreensTest, TheLoseBannerPutsBackWhatItCoveredAndLeavesKeysWaiting) {
    queueKey(KeyPress::character('x'));
    const int64_t start = headlessElapsedMs();
    showLoseBanner();
    EXPECT_GE(headlessElapsedMs() - start, 2000);
    ASSERT_TRUE(captured);
    EXPECT_EQ(shownAt(227, 75), 15);
    EXPECT_EQ(shownAt(240, 132), 4);
    EXPECT_EQ(pixelsNotOf(0, 0, 639, 349, 5), 0);
    // The key queued before the banner is still there, so the two seconds passed without reading
    // it.
    EXPECT_TRUE(keyWaiting());
}

TEST_F(OutcomeScreensTest, TheCongratulationsDropTheKeysPressedMeanwhile) {
    for (Level level : {1, 2, 3}) {
        // The framework calls SetUp once per test, so it is repeated here to give each level a
        // fresh background, an empty key buffer and a cleared captured flag.
        SetUp();
        gameState.level = level;
        queueKey(KeyPress::character(13));
        const int64_t start = headlessElapsedMs();
        showCongratulations();
        EXPECT_GE(headlessElapsedMs() - start, 3000);
        ASSERT_TRUE(captured);
        EXPECT_EQ(shownAt(90, 75), 15);
        EXPECT_EQ(shownAt(100, 190), 1);
        EXPECT_EQ(shownAt(560, 195), 8);
        EXPECT_EQ(pixelsNotOf(0, 0, 639, 349, 5), 0) << level;
        EXPECT_FALSE(keyWaiting()) << level;
    }
}

TEST_F(OutcomeScreensTest, TheBonusBoxStandsForThreeSecondsWithoutReadingKeys) {
    queueKey(KeyPress::character(13));
    gameState.bonusPerSecond = 2;
    int32_t score = 2000;
    showBonusScreen(score, 120);
    // 120 seconds at 2 points each add 240 to the 2000 passed in, and the sum is written back
    // through the reference.
    EXPECT_EQ(score, 2240);
    ASSERT_TRUE(captured);
    EXPECT_EQ(shownAt(157, 75), 15);
    EXPECT_EQ(shownAt(165, 260), 7);
    EXPECT_EQ(shownAt(482, 270), 8);
    EXPECT_TRUE(keyWaiting());
    EXPECT_EQ(pixelsNotOf(157, 75, 482, 270, 5), 0);
}

}  // namespace
