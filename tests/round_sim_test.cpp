#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bot.h"
#include "support/sim_session.h"

namespace {

constexpr int kWidth = 640;
int at(const std::vector<uint8_t>& screen, int x, int y) { return screen.at(static_cast<size_t>(y * kWidth + x)); }

// The sim in a fresh folder, at the first key of round 1 (the banner is gone).
struct RoundOne {
    TempFolder folder;
    SimSession sim;
    explicit RoundOne(const std::string& seed, const std::vector<std::string>& extra = {})
        : sim(prepared(folder), options(seed, extra)) {
        sim.send("idle");  // the title screen, up to the main menu
        sim.send("key Enter");
        sim.send("idle");  // the round banner, up to the first key of the round
    }
    static const std::string& prepared(const TempFolder& folder) {
        copyBuiltFont(folder.path);
        return folder.path;
    }
    static std::vector<std::string> options(const std::string& seed, const std::vector<std::string>& extra) {
        std::vector<std::string> all = {"--seed", seed};
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    }
    int64_t field(const std::string& name) { return jsonNumber(sim.state(), name); }
};

TEST(RoundSim, TheBotWinsRoundOneAtNoviceWithTheBonus) {
    RoundOne game("7");
    ASSERT_EQ(game.field("round"), 1);
    ASSERT_EQ(game.field("timeLeft"), 300);
    BotRound played = playRoundByBot(game.sim, true);
    ASSERT_TRUE(played.lastBlockSent);
    EXPECT_EQ(played.wipeOuts, 0);
    EXPECT_EQ(played.placements, 80);

    game.sim.send("run 1");  // the 80th block, then the bonus screen for three seconds
    std::string state = game.sim.state();
    const int64_t timeLeft = jsonNumber(state, "timeLeft");
    EXPECT_GT(timeLeft, 250);
    EXPECT_EQ(jsonNumber(state, "blocksOnBoard"), 80);
    EXPECT_EQ(jsonNumber(state, "score"), 80 * 25 + 2 * timeLeft);
    std::vector<uint8_t> screen = game.sim.screen();
    EXPECT_EQ(at(screen, 157, 75), 15);  // the bonus box's light edge
    EXPECT_EQ(at(screen, 300, 140), 7);
    EXPECT_EQ(at(screen, 482, 270), 8);
    // Every column is complete and shown in grey (those beside the box can be seen).
    for (int column : {1, 2, 7, 8}) EXPECT_EQ(at(screen, 80 * (column - 1) + 40, 100), 7);

    game.sim.send("idle");  // bonus, then round 2's banner
    state = game.sim.state();
    EXPECT_EQ(jsonNumber(state, "round"), 2);
    EXPECT_EQ(jsonNumber(state, "roundBaseScore"), 80 * 25 + 2 * timeLeft);
    EXPECT_EQ(jsonNumber(state, "score"), 80 * 25 + 2 * timeLeft);
    EXPECT_EQ(jsonNumber(state, "blocksOnBoard"), 0);
    EXPECT_EQ(jsonNumber(state, "colorChangesLeft"), 20);
    EXPECT_EQ(jsonNumber(state, "timeLeft"), 300);
    EXPECT_EQ(jsonNumbers(state, "columnHeight"), std::vector<int64_t>(8, 0));
    screen = game.sim.screen();
    for (int column = 1; column <= 8; ++column)
        EXPECT_EQ(at(screen, 80 * (column - 1) + 40, 256), 0) << "the board is blank again";
}

TEST(RoundSim, RoundOneRunsOutOfTime) {
    RoundOne game("3");
    std::vector<uint8_t> screen = game.sim.screen();
    EXPECT_EQ(game.field("timeLeft"), 300);
    game.sim.send("tones");
    game.sim.send("run 1.05");
    EXPECT_EQ(game.field("timeLeft"), 299);
    game.sim.send("run 298.5");
    EXPECT_EQ(game.field("timeLeft"), 1);
    EXPECT_EQ(game.field("timedOut"), 0);
    game.sim.send("run 0.6");  // 0:00: lost, the tones and the banner
    EXPECT_EQ(game.field("timeLeft"), 0);
    EXPECT_EQ(game.field("timedOut"), 1);
    EXPECT_EQ(game.sim.send("tones"),
              "{\"tones\":[{\"hz\":250,\"ticks\":3},{\"hz\":150,\"ticks\":2.5},{\"hz\":100,\"ticks\":3},"
              "{\"hz\":50,\"ticks\":5}]}");
    screen = game.sim.screen();
    EXPECT_EQ(at(screen, 227, 75), 15);  // the red lose box
    EXPECT_EQ(at(screen, 240, 130), 4);
    game.sim.send("idle");
    EXPECT_EQ(game.field("gameEnded"), 1);
    EXPECT_EQ(game.field("gameOver"), 1);
}

TEST(RoundSim, APauseDoesNotCountButColourChangesDo) {
    RoundOne game("5");
    game.sim.send("run 10.5");
    const int64_t before = game.field("timeLeft");
    EXPECT_EQ(before, 290);
    // F2: the pause screen stays up until a key comes; 20 seconds of it cost nothing.
    game.sim.send("key F2");
    game.sim.send("run 20");
    game.sim.send("key Space");
    game.sim.send("idle");
    EXPECT_EQ(game.field("timeLeft"), before);
    game.sim.send("run 0.2");
    EXPECT_EQ(game.field("timeLeft"), before);

    // Ten colour changes: 0.2 s each, and the clock keeps running.
    const int64_t start = game.field("timeLeft");
    std::vector<int64_t> colorsBefore = jsonNumbers(game.sim.state(), "topColors");
    game.sim.send("key F3 c C F3 c C F3 c C F3");
    game.sim.send("idle");
    std::string state = game.sim.state();
    EXPECT_EQ(jsonNumber(state, "colorChangesLeft"), 10);
    const int64_t spent = start - jsonNumber(state, "timeLeft");
    EXPECT_GE(spent, 1);
    EXPECT_LE(spent, 3);
}

TEST(RoundSim, ColourChangesRunOut) {
    RoundOne game("9");
    std::string keys;
    for (int i = 0; i < 20; ++i) keys += " F3";
    game.sim.send("key" + keys);
    game.sim.send("idle");
    std::string state = game.sim.state();
    EXPECT_EQ(jsonNumber(state, "colorChangesLeft"), 0);
    std::vector<int64_t> colors = jsonNumbers(state, "topColors");
    game.sim.send("key c");
    game.sim.send("idle");
    state = game.sim.state();
    EXPECT_EQ(jsonNumber(state, "colorChangesLeft"), 0);
    EXPECT_EQ(jsonNumbers(state, "topColors"), colors);
}

TEST(RoundSim, CursorKeysWrapAndUpAndDownPlace) {
    RoundOne game("11");
    std::vector<uint8_t> before = game.sim.screen();
    game.sim.send("key Left");
    game.sim.send("idle");
    std::vector<uint8_t> after = game.sim.screen();
    EXPECT_EQ(game.field("columnCursor"), 8);
    EXPECT_EQ(at(after, 40, 268), 8);       // column 1's cursor unlit
    EXPECT_EQ(at(after, 560 + 40, 268), 15);  // column 8's lit
    // Nothing else of the screen changed.
    int changed = 0;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) {
            if (at(before, x, y) == at(after, x, y)) continue;
            const bool cursor1 = x <= 74 && y >= 255 && y <= 271;
            const bool cursor8 = x >= 565 && y >= 255 && y <= 271;
            EXPECT_TRUE(cursor1 || cursor8) << x << "," << y;
            ++changed;
        }
    EXPECT_GT(changed, 0);

    game.sim.send("key Right Right");
    game.sim.send("idle");
    EXPECT_EQ(game.field("columnCursor"), 2);
    game.sim.send("key Home");
    game.sim.send("idle");
    EXPECT_EQ(game.field("topCursor"), 3);
    game.sim.send("key Space PgUp");
    game.sim.send("idle");
    EXPECT_EQ(game.field("topCursor"), 2);

    game.sim.send("tones");
    game.sim.send("key Up Down Enter");
    game.sim.send("idle");
    std::string state = game.sim.state();
    EXPECT_EQ(jsonNumber(state, "columnCursor"), 2);
    EXPECT_EQ(jsonNumber(state, "topCursor"), 2);
    // Three placements into column 2 (unless the third matched and wiped it out).
    int64_t height = jsonNumbers(state, "columnHeight")[1];
    EXPECT_TRUE(height == 3 || height == 0) << height;
    std::string tones = game.sim.send("tones");
    EXPECT_EQ(tones.rfind("{\"tones\":[{\"hz\":200,\"ticks\":0.4},{\"hz\":200,\"ticks\":0.4},{\"hz\":200,\"ticks\":0.4}",
                          0),
              0u)
        << tones;
}

TEST(RoundSim, WithTheSoundOffNoToneSounds) {
    RoundOne game("13");
    game.sim.send("key F10");
    game.sim.send("idle");
    EXPECT_EQ(game.field("soundOn"), 0);
    game.sim.send("tones");
    // Places, a wipe-out for sure (five blocks in one column of at most ... colours),
    // then the round runs out.
    game.sim.send("key Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter");
    game.sim.send("idle");
    game.sim.send("run 301");
    EXPECT_EQ(game.field("timedOut"), 1);
    EXPECT_EQ(game.sim.send("tones"), "{\"tones\":[]}");
}

TEST(RoundSim, F10IsDroppedAndTheNextKeyIsHandledInTheSamePass) {
    RoundOne game("17");
    game.sim.send("key F10 Right");
    game.sim.send("idle");
    std::string state = game.sim.state();
    EXPECT_EQ(jsonNumber(state, "soundOn"), 0);
    EXPECT_EQ(jsonNumber(state, "columnCursor"), 2);
    std::vector<uint8_t> screen = game.sim.screen();
    EXPECT_EQ(at(screen, 40, 268), 8);
    EXPECT_EQ(at(screen, 80 + 40, 268), 15);
}

}  // namespace

namespace {

// Losing the window's focus (or a hidden tab) during a round pauses it as F2
// does: the same pause box, the timer stopped until a key; once only, however
// often focus goes; and outside a round it is forgotten.
TEST(RoundSim, FocusLostPausesTheRoundAsF2Does) {
    RoundOne byF2("5");
    RoundOne byFocus("5");
    byF2.sim.send("run 4");
    byFocus.sim.send("run 4");
    const int64_t before = byFocus.field("timeLeft");
    EXPECT_LT(before, 300);
    byF2.sim.send("key F2");
    EXPECT_EQ(byFocus.sim.send("focus-lost"), "ok");
    byFocus.sim.send("focus-lost");  // a second loss while the first waits
    byF2.sim.send("run 20");
    byFocus.sim.send("run 20");
    EXPECT_EQ(byFocus.sim.screen(), byF2.sim.screen()) << "the pause box over the round";
    const int64_t pausedAt = byFocus.field("timeLeft");
    EXPECT_EQ(pausedAt, byF2.field("timeLeft"));
    EXPECT_EQ(pausedAt, before) << "20 seconds of pause cost nothing";

    // Lost again while the box is up: nothing more to pause once a key ends it.
    byFocus.sim.send("focus-lost");
    byFocus.sim.send("key a");
    byF2.sim.send("key a");
    byFocus.sim.send("idle");
    byF2.sim.send("idle");
    EXPECT_EQ(byFocus.sim.screen(), byF2.sim.screen()) << "the round back, no second box";
    byFocus.sim.send("run 3");
    EXPECT_EQ(byFocus.field("timeLeft"), pausedAt - 3) << "the clock runs again";
}

TEST(RoundSim, FocusLostBeforeARoundDoesNotPauseIt) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    SimSession sim(folder.path, {"--seed", "5"});
    sim.send("idle");
    EXPECT_EQ(sim.send("focus-lost"), "ok");  // at the main menu
    sim.send("key Enter");
    sim.send("idle");
    RoundOne plain("5");
    EXPECT_EQ(sim.screen(), plain.sim.screen());
    sim.send("run 3");
    plain.sim.send("run 3");
    EXPECT_EQ(sim.screen(), plain.sim.screen()) << "no pause box";
    EXPECT_EQ(jsonNumber(sim.state(), "timeLeft"), plain.field("timeLeft"));
    EXPECT_LT(plain.field("timeLeft"), 300) << "the clock runs";
}

}  // namespace

namespace {

// A pause asked for while the round cannot take a key yet (its banner, the
// bonus screen of the round before) is kept: the round pauses as its clock
// would start, as F2 pressed at its first key pauses it.
TEST(RoundSim, FocusLostDuringABannerOrTheBonusPausesTheRoundAtItsStart) {
    RoundOne byF2("5");
    byF2.sim.send("key F2");
    byF2.sim.send("idle");
    const std::vector<uint8_t> pausedAtStart = byF2.sim.screen();

    TempFolder folder;
    copyBuiltFont(folder.path);
    SimSession sim(folder.path, {"--seed", "5"});
    sim.send("idle");
    sim.send("key Enter");
    sim.send("run 1");  // the menu's flash, then "Round 1"
    ASSERT_EQ(jsonNumber(sim.state(), "round"), 1);
    EXPECT_EQ(sim.send("focus-lost"), "ok");
    EXPECT_EQ(sim.send("idle").substr(0, 2), "ok");
    EXPECT_EQ(sim.screen(), pausedAtStart) << "the pause box at the round's first key";
    sim.send("run 20");
    EXPECT_EQ(jsonNumber(sim.state(), "timeLeft"), 300) << "no round time went by unwatched";

    // The bonus screen after round 1, then round 2's banner.
    RoundOne won("7");
    ASSERT_TRUE(playRoundByBot(won.sim, true).lastBlockSent);
    won.sim.send("run 1");
    ASSERT_EQ(won.field("blocksOnBoard"), 80) << "the bonus screen shows";
    won.sim.send("focus-lost");
    won.sim.send("idle");
    ASSERT_EQ(won.field("round"), 2);
    won.sim.send("run 30");
    EXPECT_EQ(won.field("timeLeft"), 300) << "round 2 waits paused";
    won.sim.send("key a");
    won.sim.send("run 3");
    EXPECT_LT(won.field("timeLeft"), 300) << "and runs after a key";
}

// idle after focus-lost lets the game take the pause: the box is up at the
// reply, with no run needed in between.
TEST(RoundSim, IdleAfterFocusLostAnswersOnceThePauseBoxShows) {
    RoundOne byF2("9");
    RoundOne byFocus("9");
    byF2.sim.send("run 2");
    byFocus.sim.send("run 2");
    byF2.sim.send("key F2");
    const std::string byKey = byF2.sim.send("idle");
    byFocus.sim.send("focus-lost");
    EXPECT_EQ(byFocus.sim.send("idle"), byKey) << "answered when the box is up, as after F2";
    EXPECT_EQ(byFocus.sim.screen(), byF2.sim.screen());

    // At a menu there is nothing to take: idle answers as ever, a moment on.
    TempFolder folder;
    copyBuiltFont(folder.path);
    SimSession atMenu(folder.path, {"--seed", "9"});
    atMenu.send("idle");
    atMenu.send("focus-lost");
    EXPECT_EQ(atMenu.send("idle").substr(0, 4), "ok t");
    EXPECT_EQ(jsonNumber(atMenu.state(), "round"), 0);
}

}  // namespace
