// The level menu: where its bar starts, its keys, what a choice sets.
#include <gtest/gtest.h>

#include "model/game_state.h"
#include "platform/headless/headless.h"
#include "playfield/panels.h"
#include "playfield/playfield.h"
#include "screens/menus.h"
#include "support/modal_script.h"
#include "text/fonts.h"

namespace {

class LevelMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setUpFonts();
        gameState = GameState{};
        paintTestPattern();
    }
    void TearDown() override { stopModalScript(); }

    void setLevel(int level) {
        const LevelSettings& s = kLevels[static_cast<size_t>(level - 1)];
        gameState.level = s.level;
        gameState.timeLimit = s.timeLimit;
        gameState.timeLeft = s.timeLimit;
        gameState.colorChangesPerRound = s.colorChangesPerRound;
        gameState.pointsPerBlock = s.pointsPerBlock;
        gameState.bonusPerSecond = s.bonusPerSecond;
    }
};

int barTop(int entry) { return 63 + 30 * entry; }

int barEntry(const ScreenPixels& s) {
    int found = 0;
    for (int e = 1; e <= 4; ++e) {
        if (colorIn(s, 300, barTop(e)) == 15 && colorIn(s, 300, barTop(e) + 20) == 8) {
            if (found != 0) return -1;
            found = e;
        }
    }
    return found;
}

TEST_F(LevelMenuTest, TheBarStartsOnTheLevelInForceAndWraps) {
    const KeyPress down = scan(keys::kDown), up = scan(keys::kUp);
    struct Case {
        int level;
        std::vector<KeyPress> keys;
        std::vector<int> bars;  // before each key
    };
    const Case cases[] = {
        {1, {up, up, down, down, chr(keys::kEsc)}, {1, 4, 3, 4, 1}},
        {2, {scan(keys::kHome), scan(keys::kEnd), scan(keys::kF10), chr(keys::kEsc)}, {2, 1, 4, 4}},
        {3, {down, down, down, chr(keys::kEsc)}, {3, 4, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        setLevel(c.level);
        startModalScript(c.keys);
        showLevelMenu();
        ASSERT_EQ(modalShots().size(), c.keys.size());
        for (size_t k = 0; k < c.bars.size(); ++k) EXPECT_EQ(barEntry(modalShots()[k]), c.bars[k]) << "key " << k;
    }
}

struct ChoiceCase {
    const char* name;
    int startLevel;
    std::vector<KeyPress> keys;
    int chosenLevel;  // 0: nothing changes
};

TEST_F(LevelMenuTest, AChoiceSetsTheLevelTable) {
    const KeyPress down = scan(keys::kDown), up = scan(keys::kUp), enter = chr(keys::kEnter);
    const ChoiceCase cases[] = {
        {"Enter keeps Novice", 1, {enter}, 1},
        {"Intermediate", 1, {down, enter}, 2},
        {"Advanced", 1, {down, down, enter}, 3},
        {"Novice from Advanced", 3, {down, down, enter}, 1},
        {"Home", 3, {scan(keys::kHome), enter}, 1},
        {"Up from Novice is Exit to Menu", 2, {up, up, enter}, 0},
        {"End is Exit to Menu", 3, {scan(keys::kEnd), enter}, 0},
        {"Esc", 2, {down, chr(keys::kEsc)}, 0},
        {"F10 and unknown keys change nothing", 1, {scan(keys::kF10), chr('2'), scan(keys::kF1), down, enter}, 2},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        setLevel(c.startLevel);
        // A clock that has run down, to see that the choice sets the time left and
        // that the limit follows the time left, choice or not.
        gameState.timeLeft = 123;
        gameState.soundOn = 1;
        GameState was = gameState;
        std::vector<KeyPress> script = c.keys;
        script.push_back(chr('x'));
        startModalScript(script);
        showLevelMenu();
        EXPECT_EQ(modalKeysLeft(), 1u);
        const GameState& g = gameState;
        if (c.chosenLevel == 0) {
            EXPECT_EQ(g.level, was.level);
            EXPECT_EQ(g.timeLeft, 123);
            EXPECT_EQ(g.colorChangesPerRound, was.colorChangesPerRound);
            EXPECT_EQ(g.pointsPerBlock, was.pointsPerBlock);
            EXPECT_EQ(g.bonusPerSecond, was.bonusPerSecond);
        } else {
            const LevelSettings& s = kLevels[static_cast<size_t>(c.chosenLevel - 1)];
            EXPECT_EQ(g.level, c.chosenLevel);
            EXPECT_EQ(g.timeLeft, s.timeLimit);
            EXPECT_EQ(g.colorChangesPerRound, s.colorChangesPerRound);
            EXPECT_EQ(g.pointsPerBlock, s.pointsPerBlock);
            EXPECT_EQ(g.bonusPerSecond, s.bonusPerSecond);
        }
        EXPECT_EQ(g.timeLimit, g.timeLeft);
    }
}

TEST_F(LevelMenuTest, TheValuesOfTheLevelTable) {
    struct Row { int16_t level, time, changes, points, bonus; };
    const Row rows[] = {{1, 300, 20, 25, 2}, {2, 200, 15, 50, 5}, {3, 200, 10, 75, 10}};
    for (int entry = 1; entry <= 3; ++entry) {
        setLevel(1);
        std::vector<KeyPress> script(static_cast<size_t>(entry - 1), scan(keys::kDown));
        script.push_back(chr(keys::kEnter));
        startModalScript(script);
        showLevelMenu();
        const Row& r = rows[entry - 1];
        EXPECT_EQ(gameState.level, r.level);
        EXPECT_EQ(gameState.timeLeft, r.time);
        EXPECT_EQ(gameState.timeLimit, r.time);
        EXPECT_EQ(gameState.colorChangesPerRound, r.changes);
        EXPECT_EQ(gameState.pointsPerBlock, r.points);
        EXPECT_EQ(gameState.bonusPerSecond, r.bonus);
    }
}

// Esc closes without a flash but still pauses 0.2 s; Enter flashes first.
TEST_F(LevelMenuTest, PausesAndFlash) {
    setLevel(1);
    startModalScript({chr(keys::kEsc)});
    showLevelMenu();
    EXPECT_GE(headlessElapsedMs(), 160);
    EXPECT_LE(headlessElapsedMs(), 230);
    startModalScript({chr(keys::kEnter)});
    showLevelMenu();
    EXPECT_GE(headlessElapsedMs(), 160 + 2 * 200);
    EXPECT_LE(headlessElapsedMs(), 3 * 230);
}

TEST_F(LevelMenuTest, TheScreenUnderTheMenuComesBackOutsideThePanels) {
    ScreenPixels before = currentScreen();
    setLevel(2);
    startModalScript({scan(keys::kDown), chr(keys::kEnter)});
    showLevelMenu();
    const ScreenPixels& shown = modalShots()[0];
    EXPECT_EQ(colorIn(shown, 225, 75), 15);
    EXPECT_EQ(colorIn(shown, 435, 225), 8);
    // The panels at the bottom are redrawn, the rest is as it was.
    EXPECT_EQ(differingPixels(before, currentScreen(), 0, 0, 639, 285), 0);
}

}  // namespace

namespace {

// The three panels the level menu redraws: timer, level and colour changes.
struct PanelRect { int x1, y1, x2, y2; };
constexpr PanelRect kRedrawnPanels[] = {{20, 290, 125, 310}, {260, 290, 385, 310}, {405, 290, 500, 310}};

// Paints over the values of the three panels, and over the frame of the
// colours panel, which the menu redraws with its frame.
void spoilPanels() {
    fillBox(81, 296, 119, 306, 13);
    fillBox(271, 296, 379, 306, 13);
    fillBox(464, 296, 492, 306, 13);
    drawLine(405, 290, 500, 290, 13);
    drawLine(405, 310, 500, 310, 13);
}

// The bottom panel of a playing screen drawn afresh for the level in force.
ScreenPixels freshPlayfield() {
    ScreenPixels kept = currentScreen();
    drawPlayfield(gameState.colorChangesPerRound, 0, gameState.level);
    ScreenPixels fresh = currentScreen();
    putScreen(kept);
    return fresh;
}

int differingInPanels(const ScreenPixels& a, const ScreenPixels& b) {
    int count = 0;
    for (const PanelRect& r : kRedrawnPanels) count += differingPixels(a, b, r.x1, r.y1, r.x2, r.y2);
    return count;
}

}  // namespace

// Esc and Exit to Menu change no field, yet the panels are redrawn all the same;
// a level chosen shows in the panels while the menu is still up.
TEST_F(LevelMenuTest, ThePanelsAreRedrawnWhileTheMenuIsUp) {
    struct Case { const char* name; int start; std::vector<KeyPress> keys; int shown; };
    const Case cases[] = {
        {"Esc", 1, {chr(keys::kEsc)}, 1},
        {"Exit to Menu", 3, {scan(keys::kDown), chr(keys::kEnter)}, 3},
        {"Intermediate", 1, {scan(keys::kDown), chr(keys::kEnter)}, 2},
        {"Advanced", 2, {scan(keys::kDown), chr(keys::kEnter)}, 3},
        {"Novice", 3, {scan(keys::kHome), chr(keys::kEnter)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setLevel(c.start);
        clearScreen();
        drawPlayfield(gameState.colorChangesPerRound, 0, gameState.level);
        spoilPanels();
        startModalScript(c.keys);
        showLevelMenu();
        ASSERT_FALSE(timedShots().empty());
        // The last timed wait is the 0.2 s pause with the menu still up.
        const ScreenPixels& pausing = timedShots().back();
        EXPECT_EQ(colorIn(pausing, 225, 75), 15) << "the menu is still up";
        EXPECT_EQ(gameState.level, c.shown);
        ScreenPixels fresh = freshPlayfield();
        EXPECT_EQ(differingInPanels(pausing, fresh), 0);
        EXPECT_EQ(differingInPanels(currentScreen(), fresh), 0);
    }
}
