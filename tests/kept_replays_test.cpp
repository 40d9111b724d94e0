// Replays kept beside the top ten in the game folder's "replays": the last
// game's, and each entry's until it leaves the table; "Zobl.dat" stays byte
// for byte as a game without replays leaves it. And the safe file steps
// beneath: a link of another user is neither read nor written through.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/replay_file.h"
#include "platform/own_files.h"
#include "support/command_output.h"
#include "support/sim_session.h"
#include "support/test_users.h"

namespace {

using Bytes = std::vector<uint8_t>;

bool exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// One round-1 game: blocks placed 25 points each, the round runs out, then
// the name when it ranks. With keep, the sim keeps replays as the window does.
void playGame(const std::string& folder, int blocks, const std::string& name, bool keep = true) {
    std::vector<std::string> options = {"--seed", "5", "--date", "12-24-2026"};
    if (keep) options.push_back("--keep-replays");
    SimSession sim(folder, options);
    std::vector<std::string> script = {"idle", "key Enter", "idle"};
    for (int b = 0; b < blocks; ++b) script.insert(script.end(), {"key Enter", "idle", "key Right", "idle"});
    script.insert(script.end(), {"run 320", "idle"});
    if (!name.empty()) script.insert(script.end(), {"type " + name, "key Enter", "idle"});
    script.insert(script.end(), {"run 3", "idle", "quit"});
    sim.sendAll(script);
    EXPECT_EQ(sim.finish(), 0);
}

Bytes record(const std::string& name, int32_t score) { return highScoreRecord(name, score); }

std::string keptName(const std::string& name, int score, int copy = 1) {
    // Appended piece by piece, as GCC 12's Release build takes "S" + a
    // number's text for an overlapping copy (-Wrestrict).
    std::string file = "replays/S";
    file += std::to_string(score);
    file += "-R1-L1-12-20-2026-";
    file += name;
    if (copy > 1) {
        file += '~';
        file += std::to_string(copy);
    }
    file += ".zrp";
    return file;
}

std::string verdictOf(const std::string& folder, const std::string& file) {
    const std::string command = "cd '" + folder + "' && '" ZORBELKAN_SIM "' --replay '" + file + "' 2>&1";
    return runCommand(command).out;
}

TEST(KeptReplays, TheLastGameAndEachEntryAreKeptAndTheTableIsAsWithout) {
    TempFolder kept, plain;
    copyBuiltFont(kept.path);
    copyBuiltFont(plain.path);
    playGame(kept.path, 3, "ANN");
    playGame(plain.path, 3, "ANN", false);
    EXPECT_EQ(readFileBytes(kept.file("Zobl.dat")), readFileBytes(plain.file("Zobl.dat")));
    EXPECT_FALSE(exists(plain.file("replays")));

    const Bytes last = readFileBytes(kept.file("replays/last.zrp"));
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(readFileBytes(kept.file("replays/S75-R1-L1-12-24-2026-ANN.zrp")), last);
    EXPECT_EQ(verdictOf(kept.path, "replays/last.zrp").rfind("{\"verified\":true,\"score\":75,", 0), 0u);

    // A game that does not rank replaces the last game only.
    playGame(kept.path, 0, "");
    const Bytes second = readFileBytes(kept.file("replays/last.zrp"));
    EXPECT_NE(second, last);
    EXPECT_EQ(readFileBytes(kept.file("replays/S75-R1-L1-12-24-2026-ANN.zrp")), last);
    std::vector<std::string> names = namesInFolder(kept.file("replays"));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"S75-R1-L1-12-24-2026-ANN.zrp", "last.zrp"}));
}

TEST(KeptReplays, AnEntryPushedOutTakesItsReplayAlong) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    // Ten entries, the last three alike; replays for each, and a file of the player's own.
    Bytes table;
    const std::vector<std::pair<std::string, int>> entries = {{"A", 90}, {"B", 80}, {"C", 70}, {"D", 60}, {"E", 50},
                                                              {"F", 40}, {"G", 30}, {"SAME", 10}, {"SAME", 10},
                                                              {"SAME", 10}};
    for (const auto& [name, score] : entries) {
        const Bytes r = record(name, score);
        table.insert(table.end(), r.begin(), r.end());
    }
    writeFileBytes(folder.file("Zobl.dat"), table);
    ASSERT_EQ(mkdir(folder.file("replays").c_str(), 0755), 0);
    for (const auto& [name, score] : entries) {
        for (int copy = 1; copy <= 3; ++copy) {
            if (copy > 1 && name != "SAME") break;
            writeFileBytes(folder.file(keptName(name, score, copy)), {'x'});  // damaged: never read for the table
        }
    }
    writeFileBytes(folder.file("replays/notes.txt"), {'n'});
    playGame(folder.path, 1, "NEW");  // 25 points: eighth, the third SAME leaves
    EXPECT_TRUE(exists(folder.file("replays/S25-R1-L1-12-24-2026-NEW.zrp")));
    EXPECT_TRUE(exists(folder.file(keptName("SAME", 10, 1))));
    EXPECT_TRUE(exists(folder.file(keptName("SAME", 10, 2))));
    EXPECT_FALSE(exists(folder.file(keptName("SAME", 10, 3))));
    EXPECT_TRUE(exists(folder.file(keptName("A", 90))));
    EXPECT_TRUE(exists(folder.file("replays/notes.txt")));
    EXPECT_TRUE(exists(folder.file("replays/last.zrp")));
    // A second game in the folder ranks too: both new entries keep their replays.
    playGame(folder.path, 2, "TWO");
    EXPECT_TRUE(exists(folder.file("replays/S25-R1-L1-12-24-2026-NEW.zrp")));
    EXPECT_TRUE(exists(folder.file("replays/S50-R1-L1-12-24-2026-TWO.zrp")));
    EXPECT_FALSE(exists(folder.file(keptName("SAME", 10, 2))));
    const Bytes saved = readFileBytes(folder.file("Zobl.dat"));
    ASSERT_EQ(saved.size(), 280u);
    EXPECT_EQ(std::string(saved.begin() + 28 * 5, saved.begin() + 28 * 5 + 3), "TWO");
}

TEST(KeptReplays, NewFilesAreMadeNewAndForeignLinksAreLeftAlone) {
    TempFolder folder;
    const std::string file = folder.file("r.zrp");
    ASSERT_EQ(writeNewFile(file, {1, 2, 3}).problem, OwnFileProblem::None);
    // A hard link to the old file keeps the old bytes: the new file is another file.
    ASSERT_EQ(link(file.c_str(), folder.file("old").c_str()), 0);
    ASSERT_EQ(writeNewFile(file, {4, 5}).problem, OwnFileProblem::None);
    EXPECT_EQ(readFileBytes(file), (Bytes{4, 5}));
    EXPECT_EQ(readFileBytes(folder.file("old")), (Bytes{1, 2, 3}));
    std::vector<std::string> names = namesInFolder(folder.path);
    EXPECT_EQ(names.size(), 2u) << "no temporary file left";
    Bytes bytes;
    EXPECT_EQ(readOwnFile(file, 1, bytes).problem, OwnFileProblem::TooLarge);
    EXPECT_EQ(readOwnFile(folder.file("none"), 10, bytes).problem, OwnFileProblem::NotFound);

    auto player = testUser("zorbelkan-p1");
    if (!player) GTEST_SKIP() << "needs root to make a second player";
    const std::string foreign = folder.file("foreign.zrp");
    ASSERT_EQ(symlink("r.zrp", foreign.c_str()), 0);
    ASSERT_EQ(lchown(foreign.c_str(), player->uid, player->gid), 0);
    EXPECT_EQ(readOwnFile(foreign, 100, bytes).problem, OwnFileProblem::ForeignLink);
    EXPECT_EQ(writeNewFile(foreign, {9}).problem, OwnFileProblem::ForeignLink);
    EXPECT_EQ(readFileBytes(file), (Bytes{4, 5}));
    copyBuiltFont(folder.path);
    const std::string verdict = verdictOf(folder.path, "foreign.zrp");
    EXPECT_EQ(verdict, "zorbelkan-sim: foreign.zrp: cannot be read: a link that belongs to another user\n");
}

}  // namespace
