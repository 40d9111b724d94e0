#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/bot.h"
#include "support/sim_session.h"

namespace {

int at(const std::vector<uint8_t>& screen, int x, int y) { return screen.at(static_cast<size_t>(y * 640 + x)); }

SimSession* startedGame(TempFolder& folder, const std::string& seed) {
    copyBuiltFont(folder.path);
    auto* sim = new SimSession(folder.path, {"--seed", seed});
    sim->send("idle");
    sim->send("key Enter");
    sim->send("idle");
    return sim;
}

TEST(GameSim, ElevenRoundsWonEndWithTheCongratulations) {
    TempFolder folder;
    std::unique_ptr<SimSession> sim(startedGame(folder, "21"));
    int32_t expectedScore = 0;
    for (int round = 1; round <= 11; ++round) {
        std::string state = sim->state();
        ASSERT_EQ(jsonNumber(state, "round"), round);
        ASSERT_EQ(jsonNumber(state, "roundBaseScore"), expectedScore);
        ASSERT_EQ(jsonNumber(state, "colorChangesLeft"), 20);
        BotRound played = playRoundByBot(*sim, true);
        ASSERT_TRUE(played.lastBlockSent) << round;
        ASSERT_EQ(played.wipeOuts, 0) << round;
        sim->send("run 1");  // the bonus screen is up
        state = sim->state();
        expectedScore += 80 * 25 + 2 * static_cast<int32_t>(jsonNumber(state, "timeLeft"));
        ASSERT_EQ(jsonNumber(state, "score"), expectedScore) << round;
        if (round < 11) sim->send("idle");
    }
    sim->send("run 3");  // the bonus screen has gone: the congratulations
    std::vector<uint8_t> screen = sim->screen();
    EXPECT_EQ(at(screen, 90, 75), 15);
    EXPECT_EQ(at(screen, 100, 110), 1);  // the blue box
    EXPECT_EQ(at(screen, 560, 195), 8);
    std::string state = sim->state();
    EXPECT_EQ(jsonNumber(state, "round"), 11);
    EXPECT_EQ(jsonNumber(state, "gameEnded"), 0);
    sim->send("idle");
    state = sim->state();
    EXPECT_EQ(jsonNumber(state, "gameEnded"), 1);
}

TEST(GameSim, QuitPromptAnsweredNoPausesAndYesEndsTheProgram) {
    TempFolder folder;
    std::unique_ptr<SimSession> sim(startedGame(folder, "4"));
    sim->send("run 5.5");
    const int64_t before = jsonNumber(sim->state(), "timeLeft");
    sim->send("key Esc");
    sim->send("run 30");
    std::vector<uint8_t> screen = sim->screen();
    EXPECT_EQ(at(screen, 227, 75), 15);  // the prompt's box
    sim->send("key n");
    sim->send("idle");
    std::string state = sim->state();
    EXPECT_EQ(jsonNumber(state, "quitConfirmed"), 0);
    EXPECT_EQ(jsonNumber(state, "timeLeft"), before);
    sim->send("key Esc y");
    EXPECT_EQ(sim->send("idle"), "exited");
}

}  // namespace
