/*
 * Plays whole games in a simulated session and judges them by numbers in its JSON state, by single
 * pixels and by the saved score file. startedGame prepares a folder with the font and goes past
 * the title; from there a test sends keys and lets virtual time pass with run and idle. State and
 * screen show the moment they are asked for, so the commands before them must stop the game at the
 * right place. Each test has its own folder and a fixed seed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/bot.h"
#include "support/sim_session.h"

namespace {

// One byte for each pixel, in rows of 640; at() throws for a point outside the picture.
int at(const std::vector<uint8_t>& screen, int x, int y) { return screen.at(static_cast<size_t>(y * 640 + x)); }

// The caller owns the session returned. The tests declare their folder before the pointer, so the
// session is destroyed first, while its folder still exists.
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
        // 80 times 25 points, the 25 that a single Enter earns in the lost game below, and two for
        // each second left: with 100 left a round adds 2000 + 200.
        expectedScore += 80 * 25 + 2 * static_cast<int32_t>(jsonNumber(state, "timeLeft"));
        ASSERT_EQ(jsonNumber(state, "score"), expectedScore) << round;
        // Left out after the last round, since an idle there would run on past the congratulations
        // checked next.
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
    // Had the clock gone on under the prompt, these thirty seconds would be missing from timeLeft
    // when it is compared with before.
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

// A record of Zobl.dat holding score (28 bytes each, the score at byte 8, little-endian).
bool fileHoldsScore(const std::vector<uint8_t>& file, int32_t score) {
    // Only whole records are read, so an empty file or a short rest at the end holds no score.
    for (size_t at = 0; at + 28 <= file.size(); at += 28) {
        // The top byte is made unsigned before the shift, as bit 31 does not fit a positive int.
        // Bytes 25, 0, 0, 0 give 25.
        const int32_t stored = static_cast<int32_t>(file[at + 8] | file[at + 9] << 8 | file[at + 10] << 16 |
                                                    static_cast<uint32_t>(file[at + 11]) << 24);
        if (stored == score) return true;
    }
    return false;
}

TEST(GameSim, ALostGameHandsItsScoreToTheTopTen) {
    TempFolder folder;
    std::unique_ptr<SimSession> sim(startedGame(folder, "13"));
    sim->send("key Enter");
    sim->send("idle");
    ASSERT_EQ(jsonNumber(sim->state(), "score"), 25);
    // One second more than the 300 a round starts with.
    sim->send("run 301");  // lost on time: tones, the lose banner, then the name entry
    sim->send("idle");
    std::string state = sim->state();
    EXPECT_EQ(jsonNumber(state, "gameEnded"), 1);
    EXPECT_NE(state.find("\"entryScore\":25"), std::string::npos);
    sim->send("type ANN");
    sim->send("key Enter");
    sim->send("idle");
    EXPECT_TRUE(fileHoldsScore(readFileBytes(folder.file("Zobl.dat")), 25));
    // Back at the main menu of a new game: the board and the selection panel are black.
    state = sim->state();
    EXPECT_EQ(jsonNumber(state, "round"), 0);
    EXPECT_EQ(jsonNumber(state, "score"), 0);
    EXPECT_EQ(jsonNumber(state, "gameOver"), 1);
    std::vector<uint8_t> screen = sim->screen();
    EXPECT_EQ(at(screen, 40, 256), 0);
    EXPECT_EQ(at(screen, 205, 30), 0);
    EXPECT_EQ(at(screen, 445, 60), 0);
}

// With a score of 0 no name is asked for: the same wait as in the test above ends at the menu, and
// no typing is needed to get there.
TEST(GameSim, ALostGameWithNoPointsEntersNothing) {
    TempFolder folder;
    std::unique_ptr<SimSession> sim(startedGame(folder, "2"));
    sim->send("run 301");
    sim->send("idle");
    std::string state = sim->state();
    EXPECT_EQ(jsonNumber(state, "gameEnded"), 1);
    EXPECT_EQ(jsonNumber(state, "round"), 0);
    EXPECT_EQ(jsonNumber(state, "menuChoice"), 1);
    EXPECT_TRUE(readFileBytes(folder.file("Zobl.dat")).empty());
    // The next game starts at round 1 again with the level's colour changes.
    sim->send("key Enter");
    sim->send("idle");
    state = sim->state();
    EXPECT_EQ(jsonNumber(state, "round"), 1);
    EXPECT_EQ(jsonNumber(state, "timeLeft"), 300);
    EXPECT_EQ(jsonNumber(state, "timedOut"), 0);
}

}  // namespace
