// The menus in the whole game, through zorbelkan-sim.
#include <gtest/gtest.h>

#include <string>

#include "support/sim_session.h"

namespace {

constexpr int kWidth = 640;

int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x1, int y1, int x2, int y2) {
    int count = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) count += a[static_cast<size_t>(y * kWidth + x)] != b[static_cast<size_t>(y * kWidth + x)];
    return count;
}
int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) { return differing(a, b, 0, 0, 639, 349); }

int colorsIn(const std::vector<uint8_t>& s, int color, int x1, int y1, int x2, int y2) {
    int count = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) count += s[static_cast<size_t>(y * kWidth + x)] == color;
    return count;
}

class MenusInTheGame : public ::testing::Test {
protected:
    void SetUp() override {
        copyBuiltFont(folder.path);
        sim = std::make_unique<SimSession>(folder.path, std::vector<std::string>{"--seed", "4"});
        // The title runs its course; the main menu then waits for a key.
        ASSERT_EQ(sim->send("run 9"), "ok t=9.000");
        ASSERT_EQ(sim->send("idle").rfind("ok", 0), 0u);
    }
    std::string keys(const std::string& names) {
        EXPECT_EQ(sim->send("key " + names), "ok");
        return sim->send("idle");
    }
    TempFolder folder;
    std::unique_ptr<SimSession> sim;
};

// Each sub-screen of the menu goes as it came: the menu is back, bar and all,
// pixel for pixel.
TEST_F(MenusInTheGame, SubScreensLeaveTheMenuAsItWas) {
    struct Case { const char* name; const char* moveTo; const char* open; const char* close; };
    const Case cases[] = {
        {"About box", "End Up", "Enter", "a"},
        {"instructions", "Home Down Down", "Enter", "PgDn PgDn Space"},
        {"instructions by F1", "Home Down Down", "F1", "Esc"},
        {"level menu left by Esc", "Home Down", "Enter", "Esc"},
        {"level menu left by Exit to Menu", "Home Down", "Enter", "End Enter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys(c.moveTo);
        std::vector<uint8_t> before = sim->screen();
        keys(c.open);
        std::vector<uint8_t> open = sim->screen();
        EXPECT_GT(differing(before, open), 1000);
        keys(c.close);
        EXPECT_EQ(differing(before, sim->screen()), 0);
    }
    EXPECT_EQ(sim->send("tones"), "{\"tones\":[]}") << "the menus play no tones";
}

// F1 shows the Help item pressed while the instructions are up, normal after.
TEST_F(MenusInTheGame, TheHelpItemIsPressedWhileTheInstructionsAreUp) {
    std::vector<uint8_t> before = sim->screen();
    EXPECT_EQ(colorsIn(before, 14, 20, 320, 125, 340), 0);
    keys("F1");
    std::vector<uint8_t> reading = sim->screen();
    EXPECT_GT(colorsIn(reading, 14, 20, 320, 125, 340), 30) << "yellow key text and word";
    keys("Esc");
    std::vector<uint8_t> after = sim->screen();
    EXPECT_EQ(differing(before, after, 0, 200, 639, 349), 0);
    // The bar is now on Game Instructions, where it was on Start before.
    EXPECT_EQ(before[static_cast<size_t>(83 * kWidth + 300)], 15);
    EXPECT_EQ(after[static_cast<size_t>(83 * kWidth + 300)], 7);
    EXPECT_EQ(after[static_cast<size_t>(123 * kWidth + 300)], 15);
    EXPECT_EQ(jsonNumber(sim->state(), "menuChoice"), 3);
}

// F10 twice, in every screen that has it, brings the strip back pixel for pixel.
TEST_F(MenusInTheGame, FTenSwitchesTheSoundInTheMenusAndLeavesNoTrace) {
    struct Case { const char* name; const char* open; const char* close; };
    const Case cases[] = {
        {"main menu", "", ""},
        {"level menu", "Home Down Enter", "Esc"},
        {"instructions", "F1", "Esc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.open) keys(c.open);
        std::vector<uint8_t> open = sim->screen();
        keys("F10");
        EXPECT_EQ(jsonNumber(sim->state(), "soundOn"), 0);
        std::vector<uint8_t> off = sim->screen();
        EXPECT_GT(differing(open, off, 600, 0, 639, 16), 20);
        EXPECT_EQ(differing(open, off, 0, 17, 639, 349), 0) << "the screen itself is not redrawn";
        keys("F10");
        EXPECT_EQ(jsonNumber(sim->state(), "soundOn"), 1);
        EXPECT_EQ(differing(open, sim->screen()), 0);
        if (*c.close) keys(c.close);
    }
    // The About box closes on F10, and switches the sound on its way.
    keys("Home End Up");
    std::vector<uint8_t> onAbout = sim->screen();
    keys("Enter");
    keys("F10");
    EXPECT_EQ(jsonNumber(sim->state(), "soundOn"), 0);
    std::vector<uint8_t> closed = sim->screen();
    EXPECT_EQ(differing(onAbout, closed, 0, 17, 639, 349), 0) << "closed, and the menu back as it was";
    EXPECT_GT(differing(onAbout, closed, 600, 0, 639, 16), 20);
}

TEST_F(MenusInTheGame, ChoosingALevelSetsItForTheGame) {
    keys("Home Down Enter");
    keys("Down Enter");
    std::string state = sim->state();
    EXPECT_EQ(jsonNumber(state, "level"), 2);
    EXPECT_EQ(jsonNumber(state, "timeLimit"), 200);
    EXPECT_EQ(jsonNumber(state, "timeLeft"), 200);
    EXPECT_EQ(jsonNumber(state, "colorChangesPerRound"), 15);
    EXPECT_EQ(jsonNumber(state, "menuChoice"), 2);
    // Back in the level menu the bar stands on Intermediate.
    keys("Enter");
    std::vector<uint8_t> menu = sim->screen();
    EXPECT_EQ(menu[static_cast<size_t>((63 + 60) * kWidth + 300)], 15);
    EXPECT_EQ(menu[static_cast<size_t>((63 + 30) * kWidth + 300)], 7);
}

TEST_F(MenusInTheGame, EscAndExitEndTheProgram) {
    EXPECT_EQ(sim->send("key Esc"), "ok");
    EXPECT_EQ(sim->send("idle"), "exited");
    EXPECT_EQ(sim->finish(), 0);

    TempFolder other;
    copyBuiltFont(other.path);
    SimSession second(other.path, {"--seed", "4"});
    EXPECT_EQ(second.send("run 9"), "ok t=9.000");
    EXPECT_EQ(second.send("key Up Enter"), "ok");
    EXPECT_EQ(second.send("run 1"), "exited");
}

// With the sound switched off in the menu no tone sounds in the game that
// follows; with it on the same game is heard.
TEST(SoundSwitch, WithTheSoundOffNothingSounds) {
    for (bool off : {true, false}) {
        SCOPED_TRACE(off ? "off" : "on");
        TempFolder folder;
        copyBuiltFont(folder.path);
        SimSession sim(folder.path, {"--seed", "8"});
        EXPECT_EQ(sim.send("run 9"), "ok t=9.000");
        if (off) {
            EXPECT_EQ(sim.send("key F10"), "ok");
        }
        EXPECT_EQ(sim.send("key Enter"), "ok");
        EXPECT_EQ(sim.send("run 8"), "ok t=17.000");
        // Place blocks, wipe columns out, change colours, and let the round run out.
        for (int i = 0; i < 40; ++i) {
            EXPECT_EQ(sim.send("key Enter Up Down Space Enter Right c"), "ok");
            sim.send("run 0.5");
        }
        sim.send("run 400");
        std::string tones = sim.send("tones");
        if (off) {
            EXPECT_EQ(tones, "{\"tones\":[]}");
        } else {
            EXPECT_NE(tones, "{\"tones\":[]}");
        }
    }
}

}  // namespace

namespace {

// The pause box and the quit prompt answered No, over a round in play: the
// playing screen comes back pixel for pixel, the clock as it was.
TEST(DialogsInTheRound, PauseAndQuitPromptPutTheRoundBack) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    SimSession sim(folder.path, {"--seed", "6"});
    EXPECT_EQ(sim.send("run 9"), "ok t=9.000");
    EXPECT_EQ(sim.send("key Enter"), "ok");
    EXPECT_EQ(sim.send("run 8"), "ok t=17.000");
    EXPECT_EQ(sim.send("key Enter Right Enter"), "ok");
    sim.send("idle");
    struct Case { const char* name; const char* open; const char* close; };
    const Case cases[] = {
        {"pause ended by a letter", "F2", "a"},
        {"pause ended by F10", "F2", "F10"},
        {"pause ended by Esc", "F2", "Esc"},
        {"quit prompt, No", "Esc", "n"},
        {"quit prompt, Right and Enter", "Esc", "Right Enter"},
        {"quit prompt, Left Left N", "Esc", "Left Left N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> before = sim.screen();
        std::string stateBefore = sim.state();
        EXPECT_EQ(sim.send(std::string("key ") + c.open), "ok");
        sim.send("run 3");
        std::vector<uint8_t> open = sim.screen();
        EXPECT_GT(differing(before, open), 1000);
        EXPECT_EQ(sim.send(std::string("key ") + c.close), "ok");
        sim.send("idle");
        EXPECT_EQ(differing(before, sim.screen()), 0);
        std::string stateAfter = sim.state();
        EXPECT_EQ(jsonNumber(stateAfter, "soundOn"), 1) << "F10 switches nothing here";
        EXPECT_EQ(jsonNumber(stateAfter, "timeLeft"), jsonNumber(stateBefore, "timeLeft"));
    }
    EXPECT_EQ(sim.send("key Esc Esc"), "ok");
    EXPECT_EQ(sim.send("run 30"), "exited") << "Esc on the prompt answers the default, Yes";
}

}  // namespace
