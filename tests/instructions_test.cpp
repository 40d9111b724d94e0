// The instruction reader: its text, its paging keys and its pages.
#include <gtest/gtest.h>

#include <string>

#include "model/game_state.h"
#include "platform/headless/headless.h"
#include "screens/instruction_lines.h"
#include "screens/menus.h"
#include "screens/sound_indicator.h"
#include "support/modal_script.h"
#include "text/fonts.h"

namespace {

// Gives npos for a string that is empty or all blanks, so it is called here on lines that hold
// text.
size_t leadingBlanks(std::string_view s) { return s.find_first_not_of(' '); }

// Lines count from 1 and fall into three pages of 13: 1 to 13, 14 to 26 and 27 to 39. The marks
// checked at 12, 25 and 38 are therefore row 12 of their pages.
TEST(InstructionLines, TheTextHasItsBlanksArrowsAndColours) {
    EXPECT_EQ(instructionLines[1], "             Zorbelkan II");
    EXPECT_EQ(leadingBlanks(instructionLines[12]), 35u);
    // The std::string around the literal matters: a bare literal plus a char would move the
    // pointer instead of appending the arrow.
    EXPECT_EQ(instructionLines[12].substr(35), std::string("[more ") + char(25) + "]");
    EXPECT_EQ(leadingBlanks(instructionLines[25]), 33u);
    EXPECT_EQ(instructionLines[25].substr(33), std::string("[") + char(24) + " more " + char(25) + "]");
    EXPECT_EQ(leadingBlanks(instructionLines[38]), 33u);
    EXPECT_EQ(instructionLines[38].substr(33), std::string("[") + char(24) + " more]");
    EXPECT_EQ(instructionLines[16],
              std::string("Use the [") + char(27) + "] [" + char(26) + "] keys to move the cursor for");
    EXPECT_EQ(instructionLines[20], std::string("Use the [Enter] [") + char(24) + "] or [" + char(25) + "] keys");
    EXPECT_EQ(instructionLines[30], "               the Top Selection Box.  ");
    EXPECT_EQ(instructionLines[37], "[ESC] - Quit game ");
    EXPECT_EQ(instructionLines[35], " [F2] - Pause Game    [F10] - Sound Toggle");
    for (int empty : {3, 6, 9, 13, 15, 19, 22, 26, 28, 34, 36, 39, 40}) EXPECT_TRUE(instructionLines[empty].empty()) << empty;
    for (int line = 1; line <= 39; ++line) {
        // Everything fits the page: 46 characters from x 155 end at x 523.
        EXPECT_LE(instructionLines[line].size(), 46u) << line;
        int expected = line == 1 ? 0 : (line == 2 || line == 14 || line == 27) ? 1 : (line % 13 == 12) ? 4 : 2;
        EXPECT_EQ(instructionLineColor(line), expected) << line;
    }
}

class InstructionsTest : public ::testing::Test {
protected:
    // The game state is reset before the strip is drawn, because the strip shows the sound
    // setting. The pattern beneath makes pixels that the reader fails to put back show up against
    // the saved screen.
    void SetUp() override {
        setUpFonts();
        gameState = GameState{};
        paintTestPattern();
        drawTitleStrip();
        before = currentScreen();
    }
    void TearDown() override { stopModalScript(); }
    ScreenPixels before{};
};

struct PagingCase {
    const char* name;
    std::vector<KeyPress> keys;  // the last one closes the reader
};

TEST_F(InstructionsTest, PagingKeysCloseTheReaderAfterPageThree) {
    const KeyPress up = scan(keys::kUp), pgUp = scan(keys::kPgUp), down = scan(keys::kDown),
                   pgDn = scan(keys::kPgDn), enter = chr(keys::kEnter), space = chr(' '),
                   home = scan(keys::kHome), end = scan(keys::kEnd), esc = chr(keys::kEsc);
    // A forward key on page 3 closes the reader, while going back stops at page 1. The long case
    // runs 1, 2, 3, 2, 3, 2, 1, 2, 3 and then closes on its ninth key.
    const PagingCase cases[] = {
        {"Esc on page 1", {esc}},
        {"Esc on page 2", {down, esc}},
        {"Esc on page 3", {down, down, esc}},
        {"Down", {down, down, down}},
        {"PgDn", {pgDn, pgDn, pgDn}},
        {"Enter", {enter, enter, enter}},
        {"Space", {space, space, space}},
        {"mixed forward keys", {space, pgDn, enter}},
        {"Up on page 1 stays on page 1", {up, pgUp, down, down, down}},
        {"Up and PgUp go back a page", {down, down, up, down, pgUp, pgUp, down, down, down}},
        {"End on page 1 shows page 3, End there closes", {end, end}},
        {"End on page 2", {down, end, end}},
        {"End on page 3 closes", {down, down, end}},
        {"Home from page 3", {end, home, down, down, down}},
        {"Home on page 1", {home, down, down, down}},
        {"F10 and other keys do not turn pages", {scan(keys::kF10), chr('q'), scan(keys::kLeft), scan(keys::kF1),
                                                  scan(keys::kF10), down, down, down}},
    };
    for (const PagingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<KeyPress> script = c.keys;
        // One spare key tells the failures apart: closing too early leaves more than one key, and
        // not closing in time uses up the spare.
        script.push_back(chr('x'));
        startModalScript(script);
        showInstructions();
        EXPECT_EQ(modalKeysLeft(), 1u) << "closed by the last key of the case, not before";
        EXPECT_EQ(modalShots().size(), c.keys.size());
        EXPECT_EQ(differingPixels(before, currentScreen()), 0);
        // The case with F10 presses it twice, so the sound is on again there too.
        EXPECT_EQ(gameState.soundOn, 1);
    }
}

// Pages compared with each other: the page inside the box, the box itself, and
// the rest of the screen untouched.
TEST_F(InstructionsTest, EachKeyShowsItsPage) {
    const KeyPress up = scan(keys::kUp), down = scan(keys::kDown), end = scan(keys::kEnd);
    const std::vector<KeyPress> script = {up, down, up, scan(keys::kHome), end, scan(keys::kPgUp), scan(keys::kF10),
                                          chr(' '), chr(keys::kEsc)};
    // Shots show the screen before their key acts. Up leaves page 1 standing, End jumps from 1 to
    // 3, PgUp goes back to 2, F10 stays there and Space moves on to 3.
    const int pageBeforeKey[] = {1, 1, 2, 1, 1, 3, 2, 2, 3};
    startModalScript(script);
    showInstructions();
    const auto& shots = modalShots();
    ASSERT_EQ(shots.size(), script.size());
    EXPECT_EQ(gameState.soundOn, 0);
    // Before F10 the strip is as it was; after it, as a strip drawn afresh with the sound off.
    ScreenPixels stripOff = before;
    // This must follow the reader's run: the sound is off by now, so the strip drawn over the old
    // screen shows the new word.
    putScreen(stripOff);
    drawTitleStrip();
    stripOff = currentScreen();
    ScreenPixels page[4]{};
    // Later shots replace earlier ones, so page 1 is kept from shot 4, page 2 from shot 7 and page
    // 3 from shot 8. Earlier visits are then compared with these.
    for (size_t k = 0; k < shots.size(); ++k) page[pageBeforeKey[k]] = shots[k];
    for (size_t k = 0; k < shots.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(differingPixels(shots[k], page[pageBeforeKey[k]], 125, 65, 525, 230), 0);
        // Shot 6 is taken before F10 acts, so the changed strip is expected from shot 7 on.
        EXPECT_EQ(differingPixels(k > 6 ? stripOff : before, shots[k], 0, 0, 639, 64), 0)
            << "F10 changes the word at the top and leaves nothing of the old one";
        EXPECT_EQ(differingPixels(before, shots[k], 0, 231, 639, 349), 0);
        EXPECT_EQ(differingPixels(before, shots[k], 0, 65, 124, 230), 0);
        EXPECT_EQ(differingPixels(before, shots[k], 526, 65, 639, 230), 0);
    }
    // Without these checks, a reader that showed the same page throughout would pass the
    // comparisons above. The area is set in from the box edge, so the difference has to come from
    // the contents.
    EXPECT_GT(differingPixels(page[1], page[2], 130, 70, 520, 225), 500);
    EXPECT_GT(differingPixels(page[2], page[3], 130, 70, 520, 225), 500);
    EXPECT_GT(differingPixels(page[1], page[3], 130, 70, 520, 225), 500);
}

// Row 12 of every page holds the red mark, right of the middle of the box.
TEST_F(InstructionsTest, TheRedMarksStandInRowTwelve) {
    startModalScript({scan(keys::kDown), scan(keys::kDown), chr(keys::kEsc)});
    showInstructions();
    ASSERT_EQ(modalShots().size(), 3u);
    for (const ScreenPixels& shown : modalShots()) {
        int redRight = 0, redElsewhere = 0;
        for (int y = 70; y <= 225; ++y)
            for (int x = 130; x <= 520; ++x) {
                if (colorIn(shown, x, y) != 4) continue;
                // Column 33 begins at x 155 + 8 * 33 = 419, where the marks of pages 2 and 3
                // start. The mark of page 1 starts two columns later, at 435, and passes the same
                // bound.
                if (y >= 209 && y <= 222 && x >= 155 + 8 * 33) ++redRight; else ++redElsewhere;
            }
        EXPECT_GT(redRight, 40);
        EXPECT_EQ(redElsewhere, 0);
        // Opposite corners of the frame have different colours, and the third point lies just
        // inside it, left of the text that starts at x 155.
        EXPECT_EQ(colorIn(shown, 125, 65), 15);
        EXPECT_EQ(colorIn(shown, 525, 230), 8);
        EXPECT_EQ(colorIn(shown, 131, 71), 7);
    }
}

}  // namespace
