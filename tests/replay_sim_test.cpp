// Whole games recorded by zorbelkan-sim --record and played again by
// zorbelkan-sim --replay: every level, the sound on and off, pauses, colour
// changes, the quit prompt answered No (and once Yes), a lost round, a won
// game through the name entry, a game that does not rank. Each replay must
// reach the result the game reached; and files that are not sound replays are
// refused with their reason and status 2.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "model/replay_file.h"
#include "support/bot.h"
#include "support/command_output.h"
#include "support/sim_session.h"

namespace {

struct SimRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the sim in folder with args; standard output and error apart.
SimRun runSim(const std::string& folder, const std::vector<std::string>& args) {
    const std::string errFile = folder + "/stderr.txt";
    std::string command = "cd '" + folder + "' && '" ZORBELKAN_SIM "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " 2>'" + errFile + "' </dev/null";
    SimRun run;
    CommandOutput output = runCommand(command);
    run.status = output.status;
    run.out = std::move(output.out);
    std::vector<uint8_t> err = readFileBytes(errFile);
    run.err.assign(err.begin(), err.end());
    return run;
}

std::string jsonText(const std::string& json, const std::string& field) {
    const std::string key = "\"" + field + "\":\"";
    const size_t at = json.find(key);
    if (at == std::string::npos) return "<missing>";
    return json.substr(at + key.size(), json.find('"', at + key.size()) - at - key.size());
}

// The verdict's own part, before the recorded result.
std::string reachedPart(const std::string& json) { return json.substr(0, json.find("\"recorded\"")); }

struct Game {
    const char* what;
    int level;           // chosen in the level menu before Start
    bool soundOff;       // F10 at the main menu
    int roundsWon;       // by the bot, before the round that is lost (11: the game is won)
    bool extras;         // pause, colour changes, Esc answered No, F10 and F9 in round 1
    bool fullTable;      // Zobl.dat full of high scores: the game does not rank
    bool quitWithYes;    // the last round ends by Yes to the quit prompt instead of running out
    const char* name;    // typed at the name entry, when the game ranks
    const char* ending;
};

const Game kGames[] = {
    {"Novice, sound on, all 11 rounds won with the extras, named", 1, false, 11, true, false, false, "WINNER", "won"},
    {"Intermediate, sound off, two rounds won, the third lost, named", 2, true, 2, true, false, false, "A.B/C", "lost"},
    {"Advanced, sound on, round 1 lost, not ranked", 3, false, 0, true, true, false, "", "lost"},
    {"Novice, sound off, quit with Yes in round 2", 1, true, 1, false, false, true, "", "quit"},
};

// Ten entries of 1,000,000 points: no game of these reaches the table.
std::vector<uint8_t> fullTable() {
    std::vector<uint8_t> table;
    for (int n = 0; n < 10; ++n) {
        std::array<uint8_t, 28> r{};
        std::string text = "BEST    ";
        std::copy(text.begin(), text.end(), r.begin());
        const uint32_t score = 1000000;
        for (int i = 0; i < 4; ++i) r[8 + i] = static_cast<uint8_t>(score >> (8 * i));
        r[12] = 11;
        std::string date = "01-01-2026";
        std::copy(date.begin(), date.end(), r.begin() + 14);
        r[24] = 1;
        table.insert(table.end(), r.begin(), r.end());
    }
    return table;
}

// Plays the game in a recording sim; returns the state at its end (before
// the last round runs out or is quit, for the score and the round).
std::string playAndRecord(const Game& game, const std::string& folder, const std::string& replay) {
    SimSession sim(folder, {"--seed", "31", "--date", "12-24-2026", "--record", replay});
    sim.send("idle");  // the title runs its course to the main menu
    if (game.soundOff) sim.sendAll({"key F10", "idle"});
    if (game.level > 1) {
        sim.sendAll({"key Home Down Enter", "idle"});
        sim.sendAll({std::string("key") + (game.level == 3 ? " Down Down" : " Down") + " Enter", "idle"});
        sim.sendAll({"key Home", "idle"});
    }
    sim.sendAll({"key Enter", "idle"});  // Start
    EXPECT_EQ(jsonNumber(sim.state(), "level"), game.level);
    for (int round = 1; round <= game.roundsWon; ++round) {
        if (round == 1 && game.extras) {
            sim.sendAll({"key F2", "idle", "run 3", "key x", "idle"});        // the pause screen, for a while
            sim.sendAll({"key F3", "idle", "key c", "idle"});                 // two colour changes
            sim.sendAll({"key Esc", "idle", "key n", "idle"});                // the quit prompt, No
            sim.sendAll({"key F10", "idle", "key F10", "idle", "key F9", "idle"});
            sim.sendAll({"focus-lost", "run 2", "key Enter", "idle"});  // paused by the window, resumed
        }
        playRoundByBot(sim, true);
        sim.send(round == 11 ? "run 4" : "run 1");
        sim.send("idle");
    }
    if (game.roundsWon < 11) {
        // The next round: a few blocks, then it runs out or is quit.
        sim.sendAll({"key Right Enter", "idle", "key Right Right Enter", "idle"});
        if (game.extras && game.roundsWon == 0) sim.sendAll({"key F2", "idle", "key Space", "idle", "key Home", "idle"});
        const std::string beforeTheEnd = sim.state();
        if (game.quitWithYes) {
            sim.sendAll({"key Esc", "idle", "key y", "idle"});
            return beforeTheEnd;
        }
        sim.sendAll({"run 320", "idle"});
        if (!*game.name) {
            sim.sendAll({"run 3", "idle", "quit"});
            return beforeTheEnd;
        }
    }
    const std::string atEnd = sim.state();
    sim.sendAll({"type " + std::string(game.name), "key Enter", "idle"});
    sim.sendAll({"run 2", "idle"});
    sim.send("quit");
    return atEnd;
}

TEST(ReplaySim, EveryRecordedGamePlaysBackToItsResult) {
    for (const Game& game : kGames) {
        SCOPED_TRACE(game.what);
        TempFolder folder;
        copyBuiltFont(folder.path);
        if (game.fullTable) writeFileBytes(folder.file("Zobl.dat"), fullTable());
        const std::vector<uint8_t> tableBefore = readFileBytes(folder.file("Zobl.dat"));
        const std::string atEnd = playAndRecord(game, folder.path, "game.zrp");
        const std::vector<uint8_t> replay = readFileBytes(folder.file("game.zrp"));
        ASSERT_FALSE(replay.empty()) << "no replay written";
        if (game.roundsWon == 11) {
            EXPECT_LE(replay.size(), 16384u) << "an 11-round game in 16 KB";
            std::printf("an 11-round game's replay: %zu bytes\n", replay.size());
        }

        // Watching writes nothing: the table stays as the game left it, and
        // no other file comes into the folder.
        const std::vector<uint8_t> tableAfterGame = readFileBytes(folder.file("Zobl.dat"));
        const SimRun run = runSim(folder.path, {"--replay", "game.zrp"});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("{\"verified\":true,", 0), 0u) << run.out;
        const std::string reached = reachedPart(run.out);
        EXPECT_EQ(jsonNumber(reached, "score"), jsonNumber(atEnd, "score")) << run.out;
        EXPECT_EQ(jsonNumber(reached, "round"), jsonNumber(atEnd, "round")) << run.out;
        EXPECT_EQ(jsonNumber(reached, "level"), game.level);
        EXPECT_EQ(jsonText(reached, "name"), game.name);
        EXPECT_EQ(jsonText(reached, "ending"), game.ending);
        EXPECT_EQ(readFileBytes(folder.file("Zobl.dat")), tableAfterGame);
        if (game.fullTable) {
            EXPECT_EQ(tableAfterGame, tableBefore);
        }
        if (*game.name) {
            EXPECT_NE(tableAfterGame, tableBefore) << "the game ranked";
        }
        struct stat info {};
        EXPECT_NE(stat(folder.file("game.zrp.tmp").c_str(), &info), 0);

        // A changed score is caught: the replay plays, to another result.
        ReplayReading reading = decodeReplay(replay.data(), replay.size());
        ASSERT_EQ(reading.problem, ReplayProblem::None) << reading.why;
        reading.replay.result.score += 25;
        writeFileBytes(folder.file("claimed.zrp"), encodeReplay(reading.replay));
        const SimRun claimed = runSim(folder.path, {"--replay", "claimed.zrp"});
        EXPECT_EQ(claimed.status, 1) << claimed.out << claimed.err;
        EXPECT_EQ(claimed.out.rfind("{\"verified\":false,", 0), 0u) << claimed.out;
        EXPECT_EQ(jsonNumber(reachedPart(claimed.out), "score"), jsonNumber(atEnd, "score"));
    }
}

// The second game of a run starts from what the first left behind (a lost
// round, the level and sound changed between): its replay, the last one
// written, plays to its result all the same.
TEST(ReplaySim, TheSecondGameOfARunPlaysBackToo) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    {
        SimSession sim(folder.path, {"--seed", "8", "--record", "two.zrp"});
        sim.sendAll({"idle", "key Enter", "idle", "key Enter", "idle", "key Right", "key Enter", "idle", "run 310", "idle",
                     "type ANN", "key Enter", "idle", "run 3", "idle"});
        sim.sendAll({"key Home Down Enter", "idle", "key Down Enter", "idle", "key Home", "idle", "key F10", "idle",
                     "key Enter", "idle", "key Enter", "idle", "key F3", "idle", "key Space", "key Enter", "idle"});
        const std::string before = sim.state();
        EXPECT_EQ(jsonNumber(before, "level"), 2);
        EXPECT_EQ(jsonNumber(before, "score"), 100);
        sim.sendAll({"key Esc", "idle", "key n", "idle", "run 210", "idle", "run 3", "idle", "type BOB", "key Enter",
                     "idle", "run 3", "quit"});
    }
    const SimRun run = runSim(folder.path, {"--replay", "two.zrp"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.rfind("{\"verified\":true,\"score\":100,\"round\":1,\"level\":2,\"name\":\"BOB\"", 0), 0u) << run.out;
}

// The last key's shot of a replay is the live game's screen the key was taken
// on (the name entry waiting for its Enter); the end's is the screen the game
// leaves when its last screen is over, before the next game's menu.
TEST(ReplaySim, TheReplaysShotsAreTheScreensOfTheGameAsPlayed) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    {
        SimSession sim(folder.path, {"--seed", "12", "--record", "game.zrp"});
        sim.sendAll({"idle", "key Enter", "idle", "key Enter", "idle", "key Right", "key Enter", "idle", "key F3",
                     "idle", "run 310", "idle", "type ZED", "idle", "shot live-last-key.pgm"});
        sim.sendAll({"key Enter", "idle", "run 3", "idle", "quit"});
    }
    const SimRun run = runSim(folder.path, {"--replay", "game.zrp", "--shot", "end.pgm", "--last-key-shot", "last-key.pgm"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::vector<uint8_t> lastKey = readFileBytes(folder.file("last-key.pgm"));
    ASSERT_FALSE(lastKey.empty());
    EXPECT_EQ(lastKey, readFileBytes(folder.file("live-last-key.pgm")));
    const std::vector<uint8_t> end = readFileBytes(folder.file("end.pgm"));
    EXPECT_EQ(end.size(), lastKey.size());
    EXPECT_NE(end, lastKey) << "the name entry is not the screen the game ends on";
    // The picture of the same moment, as the window's tests compare it.
    ASSERT_EQ(runSim(folder.path, {"--replay", "game.zrp", "--last-key-shot", "last-key.png"}).status, 0);
    const std::vector<uint8_t> png = readFileBytes(folder.file("last-key.png"));
    const uint8_t pngMark[] = {0x89, 'P', 'N', 'G'};
    EXPECT_TRUE(png.size() > 8 && std::equal(pngMark, pngMark + 4, png.begin())) << "a PNG";

    // A shot is asked for with a replay only, and as a .pgm or .png; a replay
    // without a key has no last key's screen, and one that cannot be written is said.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const ReplayReading reading = [&] {
        const std::vector<uint8_t> bytes = readFileBytes(folder.file("game.zrp"));
        return decodeReplay(bytes.data(), bytes.size());
    }();
    ASSERT_EQ(reading.problem, ReplayProblem::None);
    Replay keyless = reading.replay;
    keyless.keys.clear();
    writeFileBytes(folder.file("keyless.zrp"), encodeReplay(keyless));
    const Case cases[] = {
        {{"--replay", "game.zrp", "--shot", "end.txt"}, "zorbelkan-sim: --shot takes a file ending in .pgm or .png;"},
        {{"--replay", "game.zrp", "--last-key-shot"}, "zorbelkan-sim: --last-key-shot takes a file ending in .pgm or .png;"},
        {{"--shot", "end.pgm"}, "zorbelkan-sim: --shot and --last-key-shot go with --replay;"},
        {{"--replay", "keyless.zrp", "--last-key-shot", "none.pgm"}, "zorbelkan-sim: the replay has no key to shoot"},
        {{"--replay", "game.zrp", "--shot", "no/such/folder/end.pgm"}, "zorbelkan-sim: cannot write the shot no/such/folder/end.pgm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const SimRun refused = runSim(folder.path, c.args);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err.rfind(c.says, 0), 0u) << refused.err;
    }
}

// A table of ten entries, name and score each, as "Zobl.dat" holds it.
std::vector<uint8_t> tableOf(const std::vector<std::pair<std::string, int>>& entries) {
    std::vector<uint8_t> table;
    for (const auto& [name, score] : entries) {
        const std::vector<uint8_t> r = highScoreRecord(name, score);
        table.insert(table.end(), r.begin(), r.end());
    }
    return table;
}

std::vector<uint8_t> recordedTable(const std::string& file) {
    const std::vector<uint8_t> bytes = readFileBytes(file);
    const ReplayReading reading = decodeReplay(bytes.data(), bytes.size());
    EXPECT_EQ(reading.problem, ReplayProblem::None) << reading.why;
    if (!reading.replay.hasTable) return {};
    return std::vector<uint8_t>(reading.replay.table.begin(), reading.replay.table.end());
}

// A replay carries the table its game held at Start: the one read at start-up
// (not the file as another game has saved it since), and for a later game
// of the same run the table as the game's own last save wrote it, byte for
// byte (the mark of the newest entry, which the game keeps in memory, as 0).
TEST(ReplaySim, TheRecordedTableIsTheOneTheGameHeldAtStart) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    std::vector<std::pair<std::string, int>> entries;
    for (int n = 0; n < 10; ++n) entries.push_back({"OLD", 300 - 30 * n});  // the game's 50 points rank ninth
    const std::vector<uint8_t> atStartUp = tableOf(entries);
    writeFileBytes(folder.file("Zobl.dat"), atStartUp);
    SimSession sim(folder.path, {"--seed", "8", "--record", "game.zrp"});
    sim.send("idle");
    // Another game saves meanwhile: this one goes on with the table it read.
    entries[0] = {"OTHER", 400};
    writeFileBytes(folder.file("Zobl.dat"), tableOf(entries));
    sim.sendAll({"key Enter", "idle", "key Enter", "idle", "key Right", "key Enter", "idle", "run 310", "idle",
                 "type ANN", "key Enter", "idle", "run 3", "idle"});
    EXPECT_EQ(recordedTable(folder.file("game.zrp")), atStartUp);
    const std::vector<uint8_t> asSaved = readFileBytes(folder.file("Zobl.dat"));
    ASSERT_EQ(asSaved.size(), atStartUp.size());
    EXPECT_NE(asSaved, atStartUp);
    for (const std::string name : {"OTHER", "ANN"})
        EXPECT_NE(std::search(asSaved.begin(), asSaved.end(), name.begin(), name.end()), asSaved.end())
            << "the save holds " << name << "'s entry";

    // The next game of the run: the table as the save wrote it, the other
    // game's entry and ANN's both in it.
    // Quit with Yes: the top ten shows until a key.
    sim.sendAll({"key Enter", "idle", "run 3", "idle", "key Esc", "idle", "key y", "idle", "key Enter", "idle"});
    EXPECT_EQ(recordedTable(folder.file("game.zrp")), asSaved);
    const SimRun run = runSim(folder.path, {"--replay", "game.zrp"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}

// The file counts the clock in 32 bits of milliseconds: a replay whose game
// runs on past them plays (the sanitizer build checks every step of it) and
// is told apart, as the recording of such a game is not kept.
TEST(ReplaySim, AGamePastTheClocksRangeIsPlayedAndToldApart) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    writeFileBytes(folder.file("Zobl.dat"), fullTable());  // the game does not rank
    playAndRecord(kGames[2], folder.path, "game.zrp");
    const std::vector<uint8_t> replay = readFileBytes(folder.file("game.zrp"));
    ReplayReading reading = decodeReplay(replay.data(), replay.size());
    ASSERT_EQ(reading.problem, ReplayProblem::None) << reading.why;
    // One key, due within the range while the round's banner shows; the game
    // takes it (emptying the keyboard after the banner) beyond the range.
    reading.replay.startMs = 0xFFFFFFFFu - 1000;
    std::vector<ReplayKey>& keys = reading.replay.keys;
    keys.erase(keys.begin() + 1, keys.end());
    keys[0].afterMs = 900;
    writeFileBytes(folder.file("late.zrp"), encodeReplay(reading.replay));
    const SimRun run = runSim(folder.path, {"--replay", "late.zrp"});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_EQ(run.out.rfind("{\"verified\":false,", 0), 0u) << run.out;
}

// A pause the platform asked for (the sim's focus-lost) is recorded as a mark
// of its own, not as the F2 it acts as, and plays back as the platform's: one
// asked for while round 1's banner shows outlives the keyboard's emptying at
// the banner's end and pauses the round as its clock starts, live and played
// back; an F2 typed then is emptied away, live and played back alike.
TEST(ReplaySim, PausesThePlatformAskedForPlayBackAsTheGameTookThem) {
    struct Case {
        const char* what;
        std::vector<std::string> play;  // to the moment before the game's end
        bool botWinsTheRound;           // after play: the round's bonus counts the seconds it left
        std::vector<std::string> end;
        const char* ending;
        int score;     // 25 a block placed (-1: with a round's bonus)
        int marks;     // pauses the platform asked for, in the file
        int typedF2s;  // F2 keys in the file
    };
    // Yes to the quit prompt; the top ten shows until a key.
    const std::vector<std::string> quitWithYes = {"key Esc", "idle", "key y", "idle", "key Enter", "idle"};
    const Case cases[] = {
        {"focus lost during round 1's banner: the round waits paused, then a block",
         {"idle", "key Enter", "run 0.5", "focus-lost", "run 299", "key x", "run 5", "key Enter", "idle", "run 1"},
         false, quitWithYes, "quit", 25, 1, 0},
        {"focus lost mid-round, after a block: paused half a minute, then the round won, Yes in round 2",
         {"idle", "key Enter", "idle", "key Right Enter", "idle", "run 3", "focus-lost", "idle", "run 30", "key x",
          "idle"},
         true, quitWithYes, "quit", -1, 1, 0},
        {"F2 typed during round 1's banner: emptied away, a block, the round runs out",
         {"idle", "key Enter", "run 0.5", "key F2", "run 3", "key Right Enter", "idle"},
         false, {"run 320", "idle", "run 3", "idle"}, "lost", 25, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        copyBuiltFont(folder.path);
        writeFileBytes(folder.file("Zobl.dat"), fullTable());  // no name entry to type
        std::string beforeTheEnd;
        {
            SimSession sim(folder.path, {"--seed", "5", "--date", "12-24-2026", "--record", "game.zrp"});
            sim.sendAll(c.play);
            if (c.botWinsTheRound) {
                playRoundByBot(sim, true);
                sim.sendAll({"run 1", "idle"});
            }
            beforeTheEnd = sim.state();
            sim.sendAll(c.end);
            sim.send("quit");
        }
        const int score = static_cast<int>(jsonNumber(beforeTheEnd, "score"));
        if (c.score >= 0) {
            EXPECT_EQ(score, c.score) << beforeTheEnd;
        } else {
            EXPECT_GT(jsonNumber(beforeTheEnd, "round"), 1) << beforeTheEnd;
        }
        const std::vector<uint8_t> bytes = readFileBytes(folder.file("game.zrp"));
        const ReplayReading reading = decodeReplay(bytes.data(), bytes.size());
        ASSERT_EQ(reading.problem, ReplayProblem::None) << reading.why;
        int marks = 0, typedF2s = 0;
        for (const ReplayKey& k : reading.replay.keys) {
            marks += isPlatformPauseMark(k.key) ? 1 : 0;
            typedF2s += k.key.isScan(keys::kF2) ? 1 : 0;
        }
        EXPECT_EQ(marks, c.marks);
        EXPECT_EQ(typedF2s, c.typedF2s);

        const SimRun run = runSim(folder.path, {"--replay", "game.zrp"});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out.rfind("{\"verified\":true,", 0), 0u) << run.out;
        const std::string reached = reachedPart(run.out);
        EXPECT_EQ(jsonText(reached, "ending"), c.ending) << run.out;
        EXPECT_EQ(jsonNumber(reached, "score"), score) << run.out;
        EXPECT_EQ(jsonNumber(reached, "keys"), static_cast<int64_t>(reading.replay.keys.size())) << run.out;
    }
}

// A key taken out of the middle makes another game, which the sim tells.
TEST(ReplaySim, AReplayWithAKeyLeftOutReachesAnotherResult) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    playAndRecord(kGames[1], folder.path, "game.zrp");
    const std::vector<uint8_t> replay = readFileBytes(folder.file("game.zrp"));
    ReplayReading reading = decodeReplay(replay.data(), replay.size());
    ASSERT_EQ(reading.problem, ReplayProblem::None) << reading.why;
    std::vector<ReplayKey>& keys = reading.replay.keys;
    ASSERT_GT(keys.size(), 200u);
    keys.erase(keys.begin() + 100);
    writeFileBytes(folder.file("edited.zrp"), encodeReplay(reading.replay));
    const SimRun run = runSim(folder.path, {"--replay", "edited.zrp"});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
}

TEST(ReplaySim, FilesThatAreNoSoundReplayAreRefusedWithTheirReason) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    playAndRecord(kGames[3], folder.path, "good.zrp");
    const std::vector<uint8_t> good = readFileBytes(folder.file("good.zrp"));
    ASSERT_GT(good.size(), 300u);

    std::vector<uint8_t> truncated(good.begin(), good.end() - 7);
    std::vector<uint8_t> flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    std::vector<uint8_t> version = good;
    version[4] = 2;
    std::vector<uint8_t> oversized(kReplayMaxBytes + 1, 0);
    std::copy(good.begin(), good.end(), oversized.begin());
    std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o', '\n'};
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    const Case cases[] = {
        {"empty.zrp", {}, "empty.zrp: empty, not a replay"},
        {"truncated.zrp", truncated, "truncated.zrp: damaged (its checksum does not match"},
        {"flipped.zrp", flipped, "flipped.zrp: damaged (its checksum does not match"},
        {"version.zrp", version, "version.zrp: a replay of format version 2, this game reads version 1"},
        {"oversized.zrp", oversized, "oversized.zrp: too large for a replay"},
        {"text.zrp", text, "text.zrp: not a replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeFileBytes(folder.file(c.file), c.bytes);
        const SimRun run = runSim(folder.path, {"--replay", c.file});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind(std::string("zorbelkan-sim: ") + c.says, 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    const SimRun missing = runSim(folder.path, {"--replay", "missing.zrp"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err.rfind("zorbelkan-sim: missing.zrp: cannot be read: No such file", 0), 0u) << missing.err;
    ASSERT_EQ(mkdir(folder.file("folder.zrp").c_str(), 0755), 0);
    const SimRun notFile = runSim(folder.path, {"--replay", "folder.zrp"});
    EXPECT_EQ(notFile.status, 2);
    EXPECT_EQ(notFile.err, "zorbelkan-sim: folder.zrp: cannot be read: not a regular file\n");
    // A link of the player's own is followed.
    ASSERT_EQ(symlink("good.zrp", folder.file("mine.zrp").c_str()), 0);
    EXPECT_EQ(runSim(folder.path, {"--replay", "mine.zrp"}).status, 0);
    // Without the game's font there is nothing to play it with.
    TempFolder bare;
    writeFileBytes(bare.file("good.zrp"), good);
    const SimRun noFont = runSim(bare.path, {"--replay", "good.zrp"});
    EXPECT_EQ(noFont.status, 2);
    EXPECT_EQ(noFont.err, "zorbelkan-sim: zobl.fnt: not found in the current folder, the replay cannot be played\n");
    // With a script or the game's options the sim refuses the line.
    EXPECT_EQ(runSim(folder.path, {"--replay", "good.zrp", "--seed", "3"}).status, 2);
    EXPECT_EQ(runSim(folder.path, {"--replay"}).status, 2);
}

}  // namespace
