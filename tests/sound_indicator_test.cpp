// The title strip and the sound word at its right end.
#include <gtest/gtest.h>

#include "model/game_state.h"
#include "platform/headless/headless.h"
#include "screens/sound_indicator.h"
#include "support/modal_script.h"
#include "text/fonts.h"

namespace {

// The strip is drawn from the global gameState onto the one shared screen, so both are reset
// before each test. The fonts are set up first because the strip contains text.
class TitleStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        setUpFonts();
        gameState = GameState{};
        clearScreen();
    }
};

TEST_F(TitleStripTest, TheStripIsABandOfColourSixWithShadowedTexts) {
    drawTitleStrip();
    ScreenPixels strip = currentScreen();
    int counts[16] = {};
    // Rows 0 to 16 of 640 pixels are 10880 in all, so the band's colour must cover more than 5440
    // of them.
    for (int y = 0; y <= 16; ++y)
        for (int x = 0; x <= 639; ++x) ++counts[colorIn(strip, x, y)];
    EXPECT_EQ(colorIn(strip, 0, 0), 6);
    EXPECT_EQ(colorIn(strip, 639, 16), 6);
    EXPECT_GT(counts[6], 640 * 17 / 2);
    EXPECT_GT(counts[14], 100) << "the title and the word On in yellow";
    EXPECT_GT(counts[11], 100) << "the label and the credit line";
    EXPECT_GT(counts[0], 200) << "the shadows";
    for (int x = 0; x < 640; ++x) EXPECT_EQ(colorIn(strip, x, 17), 0) << "nothing below the strip, x " << x;
}

// Switching the sound by F10's rule looks exactly like a strip drawn afresh
// for the new state, and twice brings back every pixel.
TEST_F(TitleStripTest, TheWordIsReplacedWithoutLeftovers) {
    drawTitleStrip();
    ScreenPixels on = currentScreen();
    switchSoundByKey();
    EXPECT_EQ(gameState.soundOn, 0);
    ScreenPixels switchedOff = currentScreen();
    EXPECT_GT(differingPixels(on, switchedOff, 600, 0, 639, 16), 20);
    // Everything left of column 600 must stay as it was, over the full height of the screen.
    EXPECT_EQ(differingPixels(on, switchedOff, 0, 0, 599, 349), 0);

    // The reference is drawn on an empty screen, so any pixel of the old word that survived the
    // switch shows up as a difference.
    clearScreen();
    drawTitleStrip();
    EXPECT_EQ(differingPixels(switchedOff, currentScreen()), 0) << "Off drawn over On looks like a fresh Off";

    switchSoundByKey();
    EXPECT_EQ(gameState.soundOn, 1);
    EXPECT_EQ(differingPixels(on, currentScreen()), 0) << "On drawn over Off looks like a fresh On";
}

TEST_F(TitleStripTest, OffIsCyanAndOnIsYellow) {
    // The title is yellow and the label cyan as well, so the count is confined to columns 608 to
    // 639, where only the word's own colour may appear.
    auto wordColours = [](int color) {
        int count = 0;
        for (int y = 0; y <= 16; ++y)
            for (int x = 608; x <= 639; ++x) count += pixelAt(x, y) == color;
        return count;
    };
    drawTitleStrip();
    EXPECT_GT(wordColours(14), 10);
    EXPECT_EQ(wordColours(11), 0);
    switchSoundByKey();
    EXPECT_EQ(wordColours(14), 0);
    EXPECT_GT(wordColours(11), 10);
}

}  // namespace
