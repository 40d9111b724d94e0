// The pause box and the Yes/No prompt on the headless screen.
#include <gtest/gtest.h>

#include "model/game_state.h"
#include "platform/headless/headless.h"
#include "screens/dialogs.h"
#include "support/modal_script.h"
#include "text/fonts.h"

namespace {

class DialogTest : public ::testing::Test {
protected:
    // The order matters: the pattern has to be on the screen before its copy is taken, or the
    // pattern itself would count as a change in every comparison with before. A prompt that fails
    // to put back what it covered then shows as a non-zero pixel count.
    void SetUp() override {
        setUpFonts();
        gameState = GameState{};
        paintTestPattern();
        before = currentScreen();
    }
    // Runs even when an ASSERT ends a test early, so a half-read script is not carried into the
    // next test.
    void TearDown() override { stopModalScript(); }
    ScreenPixels before{};
};

// Every key ends the pause, and none of them does anything else: F10 leaves the
// sound alone and Esc asks nothing.
TEST_F(DialogTest, AnyKeyEndsThePauseAndTheScreenComesBack) {
    const KeyPress endings[] = {scan(keys::kF10), chr(keys::kEsc), scan(keys::kUp), scan(keys::kF2),
                                chr('a'),          chr(keys::kEnter), scan(keys::kF1)};
    for (KeyPress key : endings) {
        SCOPED_TRACE(testing::Message() << "key " << int(key.bytes[0]) << "+" << int(key.bytes[1]));
        startModalScript({key, chr('x')});
        showPauseScreen();
        // Fatal on failure, because modalShots()[0] is read below. The prompt is expected to wait
        // once, and one wait leaves one shot.
        ASSERT_EQ(modalShots().size(), 1u);
        EXPECT_EQ(modalKeysLeft(), 1u) << "one key ends the pause, the next one is not read";
        EXPECT_EQ(gameState.soundOn, 1);
        EXPECT_EQ(differingPixels(before, currentScreen()), 0);
        // While it waited: the cyan box with its raised edge, the rest of the screen untouched.
        const ScreenPixels& shown = modalShots()[0];
        EXPECT_EQ(colorIn(shown, 80, 110), 15);
        EXPECT_EQ(colorIn(shown, 560, 180), 8);
        EXPECT_EQ(colorIn(shown, 90, 170), 3);
        // Four strips cover all that lies outside the box at x 80..560, y 110..180: the rows
        // above, the rows below, then what is left on either side of it.
        EXPECT_EQ(differingPixels(before, shown, 0, 0, 639, 109), 0);
        EXPECT_EQ(differingPixels(before, shown, 0, 181, 639, 349), 0);
        EXPECT_EQ(differingPixels(before, shown, 0, 110, 79, 180), 0);
        EXPECT_EQ(differingPixels(before, shown, 561, 110, 639, 180), 0);
    }
}

TEST_F(DialogTest, AKeyAlreadyWaitingEndsThePauseAtOnce) {
    startModalScript({});
    // The key goes straight into the queue and the script is empty, so the pause has to take a key
    // that was there before it began. No time may pass on the headless clock, and the key must be
    // used up.
    queueKey(chr('q'));
    showPauseScreen();
    EXPECT_FALSE(keyWaiting());
    EXPECT_EQ(headlessElapsedMs(), 0);
    EXPECT_EQ(differingPixels(before, currentScreen()), 0);
}

TEST_F(DialogTest, ThePauseWordsAreRedBlockLettersWithAGreyShadow) {
    startModalScript({chr(' ')});
    showPauseScreen();
    const ScreenPixels& shown = modalShots()[0];
    int red = 0, shadow = 0;
    for (int y = 110; y <= 180; ++y)
        for (int x = 80; x <= 560; ++x) {
            red += colorIn(shown, x, y) == 4;
            shadow += colorIn(shown, x, y) == 8;
        }
    // A glyph pixel gives 9 red pixels, so passing 500 takes at least 56 of them (56 x 9 = 504).
    EXPECT_GT(red, 500) << "the letters cover 3 x 3 squares of every glyph pixel";
    EXPECT_GT(shadow, 100);
}

// One run of the prompt: the default and the keys go in, the answer and the escaped flag are
// expected back. An answer is 1 for Yes and 0 for No; escaped is 1 just for the cases closed by
// Esc.
struct YesNoCase {
    const char* name;
    int16_t defaultAnswer;
    std::vector<KeyPress> keys;
    int16_t answer;
    int16_t escaped;
};

TEST_F(DialogTest, YesNoKeysGiveTheirAnswers) {
    const KeyPress left = scan(keys::kLeft), right = scan(keys::kRight);
    const KeyPress enter = chr(keys::kEnter), esc = chr(keys::kEsc);
    // Either arrow switches to the other answer, so two presses cancel out whichever way they go.
    // Esc drops a switch already made: from default 1, Left moves to 0, yet Esc still gives 1.
    const YesNoCase cases[] = {
        {"Enter keeps default Yes", 1, {enter}, 1, 0},
        {"Enter keeps default No", 0, {enter}, 0, 0},
        {"Left then Enter", 1, {left, enter}, 0, 0},
        {"Right then Enter", 1, {right, enter}, 0, 0},
        {"Left Right returns to the default", 1, {left, right, enter}, 1, 0},
        {"Right Right from No", 0, {right, right, enter}, 0, 0},
        {"Y", 0, {chr('Y')}, 1, 0},
        {"y", 0, {chr('y')}, 1, 0},
        {"N", 1, {chr('N')}, 0, 0},
        {"n", 1, {chr('n')}, 0, 0},
        {"Esc answers the default Yes", 1, {esc}, 1, 1},
        {"Esc answers the default No", 0, {esc}, 0, 1},
        {"Esc after moving still answers the default", 1, {left, esc}, 1, 1},
        {"other keys are ignored", 1, {chr('q'), scan(keys::kF10), scan(keys::kUp), chr(' '), chr('n')}, 0, 0},
    };
    for (const YesNoCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<KeyPress> script = c.keys;
        // An extra key that should stay unread. It goes into a copy because the case is const.
        script.push_back(chr('x'));
        startModalScript(script);
        // -1 is no valid result for either variable, so the checks below fail if the prompt leaves
        // one of them unwritten.
        int16_t escaped = -1;
        int16_t answer = -1;
        askYesNo(" Quitting?", 4, 2, escaped, c.defaultAnswer, answer);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(escaped, c.escaped);
        EXPECT_EQ(modalKeysLeft(), 1u) << "the prompt reads no key after the one that closes it";
        EXPECT_EQ(gameState.soundOn, 1);
        EXPECT_EQ(differingPixels(before, currentScreen()), 0);
        // The flash: two steps of 0.2 s, measured on a clock of 18.2 ticks a second.
        EXPECT_GE(headlessElapsedMs(), 370);
        // A tick lasts about 55 ms, so the flash comes to whole ticks near 400 ms: 7 ticks are
        // about 385 ms and 8 about 440. The limits let both through but refuse 6 (330) and 9
        // (495).
        EXPECT_LE(headlessElapsedMs(), 460);
    }
}

// True when row 123 has the colour at both ends and everywhere between; one differing pixel is
// enough to fail.
bool underlined(const ScreenPixels& s, int fromX, int toX, int color) {
    for (int x = fromX; x <= toX; ++x)
        if (colorIn(s, x, 123) != color) return false;
    return true;
}

TEST_F(DialogTest, TheUnderlineFollowsTheAnswer) {
    // A shot shows the prompt before its key is taken. The first therefore shows the default Yes,
    // the next three the result of Left, Right and Left, and Enter closes the prompt on No.
    startModalScript({scan(keys::kLeft), scan(keys::kRight), scan(keys::kLeft), chr(keys::kEnter)});
    int16_t escaped = 0, answer = 0;
    askYesNo(" Quitting?", 4, 2, escaped, 1, answer);
    const auto& shots = modalShots();
    ASSERT_EQ(shots.size(), 4u);
    const bool yesExpected[] = {true, false, true, false};
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // Columns 264..307 lie under Yes and 357..387 under No. The chosen word is underlined in
        // colour 2 and the other strip must be 7, so an old underline that was not painted over
        // fails the test.
        EXPECT_EQ(underlined(shots[k], 264, 307, 2), yesExpected[k]);
        EXPECT_EQ(underlined(shots[k], 357, 387, 2), !yesExpected[k]);
        EXPECT_EQ(underlined(shots[k], 264, 307, 7), !yesExpected[k]);
        EXPECT_EQ(underlined(shots[k], 357, 387, 7), yesExpected[k]);
    }
    EXPECT_EQ(answer, 0);
}

TEST_F(DialogTest, ThePromptBoxHasTwoRaisedButtonsAndTheQuestion) {
    startModalScript({chr(keys::kEnter)});
    int16_t escaped = 0, answer = 0;
    askYesNo(" Quitting?", 4, 2, escaped, 1, answer);
    const ScreenPixels& shown = modalShots()[0];
    EXPECT_EQ(colorIn(shown, 227, 75), 15);
    EXPECT_EQ(colorIn(shown, 427, 140), 8);
    // Both buttons have the same size, with corners 55 columns and 25 rows apart, and only their
    // left edge differs.
    for (int buttonX : {257, 342}) {
        EXPECT_EQ(colorIn(shown, buttonX, 105), 15);
        EXPECT_EQ(colorIn(shown, buttonX + 55, 130), 8);
    }
    // The question has ten characters, counting its leading space, at 16 pixels each from x = 237.
    // The rows for the answer words stop at 122, which keeps the underline in row 123 out of their
    // count.
    int question = 0, words = 0;
    for (int y = 86; y <= 97; ++y)
        for (int x = 237; x <= 237 + 16 * 10; ++x) question += colorIn(shown, x, y) == 4;
    for (int y = 111; y <= 122; ++y)
        for (int x = 262; x <= 390; ++x) words += colorIn(shown, x, y) == 2;
    EXPECT_GT(question, 100);
    EXPECT_GT(words, 50);
    // Only the full rows above and below the box are compared here, not the areas to its left and
    // right.
    EXPECT_EQ(differingPixels(before, shown, 0, 0, 639, 74), 0);
    EXPECT_EQ(differingPixels(before, shown, 0, 141, 639, 349), 0);
}

}  // namespace
