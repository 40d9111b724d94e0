// A save cut short at any moment leaves "Zobl.dat" holding either the old table
// or the new one, with the bytes beyond the tenth record kept: the ten records
// go in one write of 280 bytes at the start of the file, within its first block.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/game_state.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "model/high_scores.h"
#include "support/sim_session.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The old files: none at all, one that ends inside record 2, and a full table
// with 20 bytes of something else behind it.
Bytes oldFile(int kind) {
    if (kind == 0) return {};
    Bytes bytes;
    for (int n = 0; n < 10; ++n) {
        Bytes r(28, static_cast<uint8_t>('a' + n));
        int32_t score = 1000 - 100 * n;
        std::memcpy(r.data() + 8, &score, 4);  // the test machine is little-endian like the file
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    for (int i = 0; i < 20; ++i) bytes.push_back(static_cast<uint8_t>(0xC0 + i));
    if (kind == 1) bytes.resize(30);
    return bytes;
}

// What the game does with a file at the end of a qualifying game; the hook
// (if any) watches the file steps of the save.
void loadRankAndSave(int32_t score, FileFaultHook saveHook = nullptr) {
    HeadlessOptions options;
    options.date = "07-08-2026";
    configureHeadless(options);
    highScores = HighScoreTable{};
    loadHighScores();
    highScores.slot[kCandidateSlot].entryScore = score;
    admitCandidate(2, 5);
    sortHighScores();
    std::memcpy(highScores.slot[findNewEntry()].playerName, "SAVED   ", 8);
    setFileFaultHook(saveHook);
    saveHighScores();
    setFileFaultHook(nullptr);
}

class TornSaveTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string previous = std::filesystem::current_path().string();
    void SetUp() override {
        installErrorHandler(nullptr);
        setFileFaultHook(nullptr);
        std::filesystem::current_path(folder.path);
    }
    void TearDown() override {
        setFileFaultHook(nullptr);
        std::filesystem::current_path(previous);
    }

    // The bytes a finished save leaves, made in a folder of their own.
    Bytes savedBytes(const Bytes& old, int32_t score) {
        TempFolder reference;
        std::filesystem::current_path(reference.path);
        if (!old.empty()) writeFileBytes("Zobl.dat", old);
        loadRankAndSave(score);
        Bytes bytes = readFileBytes("Zobl.dat");
        std::filesystem::current_path(folder.path);
        return bytes;
    }
};

int killAtStep = 0;
int stepsSoFar = 0;

int16_t dieAtTheChosenStep(FileStep, const std::string&) {
    if (++stepsSoFar == killAtStep) raise(SIGKILL);
    return 0;
}

// Runs a child that is killed at its k-th file step of the save; true when it
// was killed, false when the save ran to its end first.
bool saveKilledAtStep(int k, int32_t score) {
    pid_t child = fork();
    if (child == 0) {
        killAtStep = k;
        stepsSoFar = 0;
        loadRankAndSave(score, dieAtTheChosenStep);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(TornSaveTest, KilledAtEveryStepOfASaveTheFileIsTheOldOrTheNewTable) {
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        const Bytes old = oldFile(kind);
        const Bytes fresh = savedBytes(old, 777);
        ASSERT_NE(fresh, old);
        ASSERT_EQ(fresh.size(), kind == 2 ? 300u : 280u);
        int oldSeen = 0, newSeen = 0, k = 1;
        for (;; ++k) {
            std::filesystem::remove("Zobl.dat");
            if (kind != 0) writeFileBytes("Zobl.dat", old);
            bool killed = saveKilledAtStep(k, 777);
            Bytes now = readFileBytes("Zobl.dat");
            if (now == old) {
                ++oldSeen;
            } else {
                EXPECT_EQ(now, fresh) << "killed at step " << k;
                ++newSeen;
            }
            if (!killed) break;
            ASSERT_LT(k, 100) << "a save should not take this many steps";
        }
        // The kill points span the whole save: its open, lock and ten reads
        // and the moment before its one write, then the flush and the close.
        EXPECT_GE(oldSeen, 13);
        EXPECT_GE(newSeen, 2);
        // In place: no other file was ever made beside the table.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
    }
}

// Saves that are killed at random moments, also in the middle of a system
// call: the file always holds one whole table.
TEST_F(TornSaveTest, KilledAtRandomMomentsTheFileIsAlwaysAWholeTable) {
    const Bytes old = oldFile(2);
    // The child saves 1500 and 1600 by turns, each time into the old file.
    const Bytes first = savedBytes(old, 1500);
    const Bytes second = savedBytes(old, 1600);
    std::mt19937 random(7);
    for (int round = 0; round < 30; ++round) {
        writeFileBytes("Zobl.dat", old);
        pid_t child = fork();
        if (child == 0) {
            for (int32_t score = 1500;; score = score == 1500 ? 1600 : 1500) {
                // The old file is put back in one step too, so only these three can appear.
                writeFileBytes("Zobl.dat.seed", old);
                std::filesystem::rename("Zobl.dat.seed", "Zobl.dat");
                loadRankAndSave(score);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        Bytes now = readFileBytes("Zobl.dat");
        EXPECT_TRUE(now == old || now == first || now == second) << "round " << round << ": " << now.size() << " bytes";
    }
}

}  // namespace
