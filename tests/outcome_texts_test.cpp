// The texts of the round banner, the lose banner, the bonus box and the
// congratulations, read back from the headless screen: every character, blank
// and pen position. The lettering draws rows 1..12 of the 8 x 14 glyphs and
// rows 0..15 of the game's own font, so these test fonts carry each glyph's
// code in row 1 (8 x 14) and row 0 (own font) and nothing else.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "model/game_state.h"
#include "outcome/outcome.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "text/fonts.h"

namespace {

SavedRect shown;
bool captured = false;
void captureScreen(WaitKind) {
    if (captured) return;
    shown = saveRect(0, 0, 639, 349);
    captured = true;
}
int shownAt(int x, int y) { return shown.pixels.at(static_cast<size_t>(y * 640 + x)); }

// Reads n characters one every dx pixels from x on; bitX gives the pixel
// column of glyph bit e (0 the leftmost) of the character whose cell starts at cx.
std::string readText(int x, int y, int n, int dx, int color, const std::function<int(int cx, int e)>& bitX) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        int code = 0;
        for (int e = 0; e < 8; ++e) code = code << 1 | (shownAt(bitX(x + i * dx, e), y) == color ? 1 : 0);
        text.push_back(static_cast<char>(code));
    }
    return text;
}

// Block letters: glyph row 1 is a row of 3 x 3 squares at y + 3 .. y + 5. With
// an advance below 24 the neighbours' squares touch the outer columns of a
// cell, so the outer bits are read where only their own square lies.
std::string readBlockText(int x, int y, int n, int dx, int face) {
    return readText(x, y + 4, n, dx, face, [](int cx, int e) { return cx + 3 * e + (e == 7 ? 0 : 2); });
}
// Doubled width: bit e covers x + 2e and x + 2e + 1.
std::string readWideText(int x, int y, int n, int dx, int color) {
    return readText(x, y + 1, n, dx, color, [](int cx, int e) { return cx + 2 * e; });
}
std::string readTallWideText(int x, int y, int n, int dx, int color) {
    return readText(x, y + 2, n, dx, color, [](int cx, int e) { return cx + 2 * e; });
}
// Row 1 of the slanted letters starts one pixel left of the pen.
std::string readSlantedText(int x, int y, int n, int dx, int color) {
    return readText(x, y + 2, n, dx, color, [](int cx, int e) { return cx - 1 + 2 * e; });
}
// The own font's row 0, doubled both ways, on lines y and y + 1.
std::string readTallWideDigits(int x, int y, int n, int dx, int color) {
    return readText(x, y, n, dx, color, [](int cx, int e) { return cx + 2 * e; });
}

class OutcomeTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        configureHeadless({});
        selectGraphicsMode();
        for (int code = 0; code < 256; ++code) {
            rom14[static_cast<size_t>(code * 14 + 1)] = static_cast<uint8_t>(code);
            own16[static_cast<size_t>(code * 16)] = static_cast<uint8_t>(code);
        }
        savedRom14 = romFont14Location;
        savedOwn16 = fontImageLocation;
        romFont14Location = rom14.data();
        fontImageLocation = own16.data();
        gameState = GameState{};
        clearKeyBuffer();
        captured = false;
        setHeadlessWaitHook(captureScreen);
    }
    void TearDown() override {
        setHeadlessWaitHook(nullptr);
        romFont14Location = savedRom14;
        fontImageLocation = savedOwn16;
        clearKeyBuffer();
    }
    std::array<uint8_t, 256 * 14> rom14{};
    std::array<uint8_t, 256 * 16> own16{};
    const uint8_t* savedRom14 = nullptr;
    const uint8_t* savedOwn16 = nullptr;
};

TEST_F(OutcomeTextsTest, RoundBannerRightAlignsTheNumberInTwo) {
    struct Case {
        int16_t round;
        const char* text;
    };
    for (const Case& c : {Case{1, "Round  1"}, Case{9, "Round  9"}, Case{10, "Round 10"}, Case{11, "Round 11"}}) {
        selectGraphicsMode();
        captured = false;
        showRoundBanner(c.round);
        ASSERT_TRUE(captured);
        // One character more than the text: nothing stands behind it.
        EXPECT_EQ(readBlockText(230, 103, 9, 25, 4), std::string(c.text) + '\0') << c.round;
        EXPECT_EQ(shownAt(234, 109), 8) << "the shadow under the second square of the R";
    }
}

TEST_F(OutcomeTextsTest, LoseBannerSlantsItsTextFromTheGivenPen) {
    showLoseBanner();
    ASSERT_TRUE(captured);
    EXPECT_EQ(readSlantedText(254, 93, 11, 16, 14), std::string("You LOSE!!") + '\0');
    // The second line of glyph row 1 starts at the same x as the first.
    EXPECT_EQ(readSlantedText(254, 94, 10, 16, 14), "You LOSE!!");
}

TEST_F(OutcomeTextsTest, BonusBoxLabelsAndNumbersStartWhereThePenEnds) {
    struct Case {
        int16_t bonusPerSecond;
        int16_t timeLeft;
        const char* time;
        const char* bonus;
    };
    for (const Case& c : {Case{2, 120, "120", "240"}, Case{10, 37, "37", "370"}, Case{5, 7, "7", "35"},
                          Case{10, 200, "200", "2000"}}) {
        selectGraphicsMode();
        captured = false;
        gameState.bonusPerSecond = c.bonusPerSecond;
        int32_t score = 100;
        showBonusScreen(score, c.timeLeft);
        ASSERT_TRUE(captured);
        EXPECT_EQ(score, 100 + c.bonusPerSecond * c.timeLeft);
        EXPECT_EQ(readBlockText(182, 90, 12, 22, 1), "Bonus Points");
        EXPECT_EQ(readTallWideText(177, 150, 13, 16, 1), "Bonus Time   ");
        EXPECT_EQ(readTallWideText(177, 200, 13, 16, 1), "Bonus Score  ");
        const std::string time = c.time, bonus = c.bonus;
        EXPECT_EQ(readTallWideDigits(385, 150, static_cast<int>(time.size()), 22, 0), time);
        EXPECT_EQ(readTallWideDigits(385, 151, static_cast<int>(time.size()), 22, 0), time);
        EXPECT_EQ(readTallWideDigits(385, 200, static_cast<int>(bonus.size()), 22, 0), bonus);
        // Left-aligned: behind the last digit the box is plain grey up to its groove.
        for (int x = 385 + 22 * static_cast<int>(time.size()); x <= 477; ++x) ASSERT_EQ(shownAt(x, 150), 7) << x;
        for (int x = 385 + 22 * static_cast<int>(bonus.size()); x <= 477; ++x) ASSERT_EQ(shownAt(x, 200), 7) << x;
    }
}

TEST_F(OutcomeTextsTest, CongratulationsNameTheLevel) {
    const char* lastLines[] = {"    Novice Zorbelkan!!!    ", " Intermediate Zorbelkan!!!    ",
                               "   Advanced Zorbelkan!!!    "};
    for (Level level : {1, 2, 3}) {
        selectGraphicsMode();
        captured = false;
        gameState.level = level;
        gameState.round = 4;  // the message always says 11
        showCongratulations();
        ASSERT_TRUE(captured);
        EXPECT_EQ(readBlockText(115, 85, 17, 25, 14), "CONGRATULATIONS!!") << level;
        EXPECT_EQ(readWideText(125, 125, 26, 15, 7), "You've played and Mastered") << level;
        EXPECT_EQ(readWideText(120, 145, 23, 15, 7), "      all 11 Levels of ") << level;
        const std::string last = lastLines[level - 1];
        EXPECT_EQ(readWideText(125, 165, static_cast<int>(last.size()), 15, 11), last) << level;
    }
}

}  // namespace
