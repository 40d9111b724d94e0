// Two games in one folder, played at the same time by two zorbelkan-sim
// processes that save their entries within moments of each other, with random
// pauses between their steps: both entries are in "Zobl.dat" every time, with
// every entry that was there before, ranked as the game ranks.
#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/sim_session.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Player {
    std::string name;
    int blocks = 1;          // blocks placed in round 1: 25 points each
    bool driveNotReady = false;  // the first write of the save fails with 71 and is retried after a key
    uint32_t seed = 0;
};

void pauseAtRandom(std::mt19937& random) {
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 400));
}

// One game up to the name entry, then (once both games are there) the name
// and the save.
void play(const std::string& folder, const Player& player, std::barrier<>& atNameEntry, bool& reachedEntry) {
    std::vector<std::string> options = {"--seed", "5", "--date", "12-24-2026"};
    if (player.driveNotReady) options.insert(options.end(), {"--fail-file", "write:1:71"});
    std::mt19937 random(player.seed);
    SimSession sim(folder, options);
    std::vector<std::string> start = {"idle 60", "key Enter", "idle 10"};
    for (int b = 0; b < player.blocks; ++b) start.insert(start.end(), {"key Enter", "key Right"});
    start.push_back("run 320");
    const std::vector<std::string> replies = sim.sendAll(start);
    reachedEntry = replies.back().rfind("ok", 0) == 0;
    atNameEntry.arrive_and_wait();
    pauseAtRandom(random);
    sim.send("type " + player.name);
    pauseAtRandom(random);
    sim.send("key Enter");
    if (player.driveNotReady) {
        sim.send("idle 5");  // the not-ready box; the lock is not held meanwhile
        pauseAtRandom(random);
        sim.send("key x");
    }
    sim.send("run 2");
    sim.send("quit");
}

int32_t scoreAt(const Bytes& file, int n) {
    int32_t score;
    std::memcpy(&score, file.data() + 28 * (n - 1) + 8, sizeof score);
    return score;
}

std::string nameAt(const Bytes& file, int n) { return std::string(file.begin() + 28 * (n - 1), file.begin() + 28 * (n - 1) + 8); }

TEST(TwoGames, BothEntriesAreKeptWhenTwoGamesSaveAtOnce) {
    const char* asked = std::getenv("ZORBELKAN_STRESS_PAIRS");
    const int pairs = asked ? std::atoi(asked) : 1000;
    std::mt19937 random(20261224);
    int overlapping = 0;
    for (int pair = 0; pair < pairs; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair));
        TempFolder folder;
        copyBuiltFont(folder.path);
        // Up to eight older entries, all of them above this pair's scores or
        // between them, so that both entries always earn a place.
        Bytes table;
        const int older = static_cast<int>(random() % 9);
        int32_t score = 160;
        for (int n = 0; n < older; ++n) {
            Bytes r(28, ' ');
            std::string name = "OLD" + std::to_string(n);
            std::memcpy(r.data(), name.data(), name.size());
            score -= 1 + static_cast<int32_t>(random() % 19);
            std::memcpy(r.data() + 8, &score, 4);
            r[12] = 1, r[13] = 0, r[24] = 1, r[25] = 0, r[26] = 0, r[27] = 0;
            table.insert(table.end(), r.begin(), r.end());
        }
        writeFileBytes(folder.file("Zobl.dat"), table);

        Player first{"FIRST", 1 + static_cast<int>(random() % 3), random() % 4 == 0, static_cast<uint32_t>(random())};
        Player second{"SECOND", 1 + static_cast<int>(random() % 3), random() % 4 == 0, static_cast<uint32_t>(random())};
        std::barrier atNameEntry(2);
        bool firstReached = false, secondReached = false;
        std::thread a([&] { play(folder.path, first, atNameEntry, firstReached); });
        std::thread b([&] { play(folder.path, second, atNameEntry, secondReached); });
        a.join();
        b.join();
        ASSERT_TRUE(firstReached && secondReached);

        const Bytes file = readFileBytes(folder.file("Zobl.dat"));
        ASSERT_EQ(file.size(), 280u);
        int firstAt = 0, secondAt = 0;
        std::vector<std::string> names;
        for (int n = 1; n <= 10; ++n) {
            names.push_back(nameAt(file, n));
            if (nameAt(file, n) == "FIRST   ") firstAt = n;
            if (nameAt(file, n) == "SECOND  ") secondAt = n;
            if (n > 1) {
                ASSERT_LE(scoreAt(file, n), scoreAt(file, n - 1)) << "ranked, at record " << n;
            }
        }
        ASSERT_NE(firstAt, 0) << "the first game's entry is lost";
        ASSERT_NE(secondAt, 0) << "the second game's entry is lost";
        EXPECT_EQ(scoreAt(file, firstAt), 25 * first.blocks);
        EXPECT_EQ(scoreAt(file, secondAt), 25 * second.blocks);
        for (int n = 0; n < older; ++n)
            EXPECT_NE(std::find(names.begin(), names.end(), "OLD" + std::to_string(n) + std::string(4, ' ')), names.end());
        if (first.blocks == second.blocks) ++overlapping;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), std::filesystem::directory_iterator()), 2);
    }
    RecordProperty("pairs", pairs);
    RecordProperty("pairsWithEqualScores", overlapping);
}

}  // namespace
