// The main menu's keys, bar, flash and clean exit, on the headless screen.
#include <gtest/gtest.h>

#include <string>

#include "model/game_state.h"
#include "platform/headless/headless.h"
#include "platform/program.h"
#include "playfield/playfield.h"
#include "screens/menus.h"
#include "support/modal_script.h"
#include "text/fonts.h"

namespace {

// Drives the main menu with scripted keys on the headless screen and checks the entry it ends on,
// whether the program ends, and what was drawn on the way. The fixture paints a known background,
// and runMenu loads the script, runs the menu to its close and turns a ProgramEnd into a flag. The
// tests then read the picture kept before each key and those kept at timed waits, finding the bar
// by the colours of a few pixels. The script has to be loaded before the menu is shown, and these
// pictures are read after it returns.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setUpFonts();
        // The state is global, so a sound switch or level left by an earlier test would carry over
        // without this reset.
        gameState = GameState{};
        paintTestPattern();
        // Kept after the pattern is painted, so that a pixel the menu fails to put back shows up
        // as a difference from it.
        before = currentScreen();
    }
    void TearDown() override { stopModalScript(); }

    // Runs the menu from an entry with a script of keys; the program's end is
    // caught and reported.
    int16_t runMenu(int16_t startEntry, const std::vector<KeyPress>& keys, bool& programEnded) {
        startModalScript(keys);
        // Declared outside the try: the menu writes its choice through this variable, and the
        // value must outlive the exception that Exit and Esc raise.
        int16_t choice = startEntry;
        programEnded = false;
        try {
            showMainMenu(choice);
        } catch (const ProgramEnd&) {
            programEnded = true;
        }
        return choice;
    }
    ScreenPixels before{};
};

// Top edge of the bar of entry e; the bar frames the entry from four pixels
// above its text, and its bottom edge is the top row of the next entry's bar.
int barTop(int entry) { return 63 + 20 * entry; }

// The one entry whose bar is drawn raised, or 0.
int barEntry(const ScreenPixels& s) {
    int found = 0;
    for (int e = 1; e <= 5; ++e) {
        // The top edge alone is not enough: a pressed bar on entry 2 has its light bottom edge at
        // row 123, which is also the top row of entry 3. The light left side and dark right side
        // settle which entry is raised.
        if (colorIn(s, 300, barTop(e)) == 15 && colorIn(s, 240, barTop(e) + 10) == 15 &&
            colorIn(s, 420, barTop(e) + 10) == 8) {
            // Two raised bars give -1, which no expected entry matches, so a bar left behind after
            // a move fails the test.
            if (found != 0) return -1;
            found = e;
        }
    }
    return found;
}

struct MenuCase {
    const char* name;
    int16_t start;
    std::vector<KeyPress> keys;
    int16_t choice;
};

TEST_F(MainMenuTest, KeysChooseTheirEntries) {
    const KeyPress up = scan(keys::kUp), down = scan(keys::kDown), home = scan(keys::kHome), end = scan(keys::kEnd);
    const KeyPress enter = chr(keys::kEnter), esc = chr(keys::kEsc), f1 = scan(keys::kF1);
    const MenuCase cases[] = {
        {"Enter on Start", 1, {enter}, 1},
        {"Up on Start wraps to Exit", 1, {up, enter}, 5},
        {"Down on Exit wraps to Start", 5, {down, enter}, 1},
        {"five Downs go all the way round", 1, {down, down, down, down, down, enter}, 1},
        {"Home", 4, {home, enter}, 1},
        {"Home on Start", 1, {home, enter}, 1},
        {"End", 2, {end, enter}, 5},
        {"End on Exit", 5, {end, enter}, 5},
        {"Level runs the level menu", 1, {down, enter, esc}, 2},
        {"the About box closes on any key", 4, {enter, chr('k')}, 4},
        {"F1 from Start", 1, {f1, esc}, 3},
        {"F1 from Level", 2, {f1, esc}, 3},
        {"F1 from Game Instructions", 3, {f1, esc}, 3},
        {"F1 from About", 4, {f1, esc}, 3},
        {"F1 from Exit", 5, {f1, esc}, 3},
        {"Enter on Game Instructions", 3, {enter, esc}, 3},
        {"Esc from Start", 1, {esc}, 5},
        {"Esc from Game Instructions", 3, {esc}, 5},
        {"Esc after moving", 2, {down, esc}, 5},
        {"F10 does not move the bar", 1, {scan(keys::kF10), enter}, 1},
        {"other keys are ignored", 1, {chr('a'), scan(keys::kLeft), scan(keys::kF2), chr(' '), end, enter}, 5},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<KeyPress> script = c.keys;
        // A spare key ends each script. If the menu or a sub-screen read one key too many, none
        // would be left; if it closed too early, more than one would be.
        script.push_back(chr('x'));
        bool ended = false;
        int16_t choice = runMenu(c.start, script, ended);
        EXPECT_EQ(choice, c.choice);
        EXPECT_EQ(ended, c.choice == 5) << "only Exit and Esc end the program";
        EXPECT_EQ(modalKeysLeft(), 1u) << "no key is read past the one that closes the menu and its sub-screen";
    }
}

TEST_F(MainMenuTest, EscEndsTheProgramWithoutAFlash) {
    bool ended = false;
    int16_t choice = runMenu(2, {chr(keys::kEsc)}, ended);
    EXPECT_TRUE(ended);
    EXPECT_EQ(choice, 5);
    EXPECT_LT(headlessElapsedMs(), 10) << "no flash, no wait";
    bool endedByEnter = false;
    runMenu(5, {chr(keys::kEnter)}, endedByEnter);
    EXPECT_TRUE(endedByEnter);
    // The wait comes from the flash, whose two steps are looked at in
    // TheChosenEntryFlashesInTwoSteps.
    EXPECT_GE(headlessElapsedMs(), 370) << "Exit chosen with Enter flashes first";
}

TEST_F(MainMenuTest, TheBarFollowsTheKeys) {
    const KeyPress up = scan(keys::kUp), down = scan(keys::kDown);
    const std::vector<KeyPress> script = {down,  down,  down,  down,           down, up, scan(keys::kEnd),
                                          scan(keys::kHome), scan(keys::kF10), up,   up, chr(keys::kEnter), chr('k')};
    // The bar as it stands before each key is read: the fifth Down is pressed on 5 and wraps to 1,
    // the Up after it wraps back to 5, and End then leaves it there. F10 keeps it on 1.
    const int barBeforeKey[] = {1, 2, 3, 4, 5, 1, 5, 5, 1, 1, 5, 4};
    bool ended = false;
    int16_t choice = runMenu(1, script, ended);
    EXPECT_EQ(choice, 4);
    // Enter on About opened the About box, which took the last key.
    ASSERT_EQ(modalShots().size(), script.size());
    // The last picture is left out, as it shows the About box waiting for its key.
    for (size_t k = 0; k + 1 < script.size(); ++k) EXPECT_EQ(barEntry(modalShots()[k]), barBeforeKey[k]) << "key " << k;
    // The script holds one F10, which moves no bar but switches the sound.
    EXPECT_EQ(gameState.soundOn, 0);
}

TEST_F(MainMenuTest, TheMenuStartsWithTheBarOnTheEntryLastUsed) {
    for (int16_t entry = 1; entry <= 5; ++entry) {
        bool ended = false;
        runMenu(entry, {chr(keys::kEsc)}, ended);
        ASSERT_FALSE(modalShots().empty());
        EXPECT_EQ(barEntry(modalShots()[0]), entry);
    }
}

TEST_F(MainMenuTest, TheMenuBoxCoversOnlyItsRectangleAndGoesAway) {
    bool ended = false;
    runMenu(1, {chr(keys::kEnter)}, ended);
    const ScreenPixels& shown = modalShots()[0];
    EXPECT_EQ(colorIn(shown, 225, 75), 15);
    EXPECT_EQ(colorIn(shown, 435, 193), 8);
    EXPECT_EQ(colorIn(shown, 240, 186), 7);
    // These four strips together cover everything outside the box, columns 225 to 435 and rows 75
    // to 193.
    EXPECT_EQ(differingPixels(before, shown, 0, 0, 639, 74), 0);
    EXPECT_EQ(differingPixels(before, shown, 0, 194, 639, 349), 0);
    EXPECT_EQ(differingPixels(before, shown, 0, 75, 224, 193), 0);
    EXPECT_EQ(differingPixels(before, shown, 436, 75, 639, 193), 0);
    EXPECT_EQ(differingPixels(before, currentScreen()), 0);
}

// Step 1 shows the entry yellow in a pressed bar, step 2 as it was in a raised bar.
TEST_F(MainMenuTest, TheChosenEntryFlashesInTwoSteps) {
    bool ended = false;
    runMenu(1, {scan(keys::kDown), chr(keys::kEnter), chr(keys::kEsc)}, ended);
    const auto& steps = timedShots();
    // At least two, since the level menu opened by this Enter adds a timed wait of its own when
    // Esc closes it.
    ASSERT_GE(steps.size(), 2u);
    auto yellowInEntry = [](const ScreenPixels& s, int entry) {
        int count = 0;
        // For entry 2 these are rows 107 to 120, inside the bar's frame at 103 and 123, so the
        // frame's own colours are not counted.
        for (int y = 67 + 20 * entry; y < 81 + 20 * entry; ++y)
            for (int x = 241; x < 420; ++x) count += colorIn(s, x, y) == 14;
        return count;
    };
    // Pressed means the edges swap: dark on top and light below, the reverse of what barEntry
    // looks for.
    EXPECT_EQ(colorIn(steps[0], 300, barTop(2)), 8);
    EXPECT_EQ(colorIn(steps[0], 300, barTop(2) + 20), 15);
    EXPECT_GT(yellowInEntry(steps[0], 2), 50);
    EXPECT_EQ(barEntry(steps[1]), 2);
    EXPECT_EQ(yellowInEntry(steps[1], 2), 0);
    // Picture 0 precedes Down and picture 1 precedes Enter, so picture 1 is the menu just before
    // the flash.
    EXPECT_EQ(differingPixels(modalShots()[1], steps[1]), 0) << "after the flash the menu is as before it";
}

}  // namespace

namespace {

int yellowInHelpItem(const ScreenPixels& s) {
    int count = 0;
    for (int y = 320; y <= 340; ++y)
        for (int x = 20; x <= 125; ++x) count += colorIn(s, x, y) == 14;
    return count;
}

// Enter on Game Instructions, or F1 anywhere, shows the Help item pressed from
// the flash on while the instructions are up, and normal once they close.
TEST_F(MainMenuTest, TheHelpItemIsPressedForTheInstructions) {
    for (const std::vector<KeyPress>& keys :
         {std::vector<KeyPress>{chr(keys::kEnter), chr(keys::kEsc)}, std::vector<KeyPress>{scan(keys::kF1), chr(keys::kEsc)}}) {
        clearScreen();
        // The fixture's pattern has no Help item, so a playing screen is drawn first and serves as
        // the picture to return to.
        drawPlayfield(20, 0, 1);
        ScreenPixels playing = currentScreen();
        bool ended = false;
        // Enter needs the bar on Game Instructions already, so it starts at 3. F1 starts on Exit,
        // to show that it moves the choice to 3 from elsewhere.
        int16_t choice = runMenu(keys[0].length == 1 ? 3 : 5, keys, ended);
        EXPECT_EQ(choice, 3);
        ASSERT_GE(timedShots().size(), 1u);
        EXPECT_GT(yellowInHelpItem(timedShots()[0]), 30) << "pressed during the flash";
        ASSERT_EQ(modalShots().size(), 2u);
        EXPECT_GT(yellowInHelpItem(modalShots()[1]), 30) << "pressed while the instructions are up";
        EXPECT_EQ(differingPixels(playing, currentScreen()), 0) << "normal again, and the menu gone";
    }
}

}  // namespace
