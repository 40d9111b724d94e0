// Games recorded on a machine that wakes late from its sleeps (a loaded one,
// or a browser whose timers fire a millisecond past their moment) are the
// games the sim plays back: zorbelkan-sim --replay reaches the recorded
// result. Keys land during timed waits: the round's banner, which ends with
// the keyboard emptied, the colour change's wait and the quit prompt's flash,
// where a reading later than the end the sim's playback gives that wait would
// have the key taken elsewhere in the sim.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "game/game_loop.h"
#include "late_clock/late_clock_backend.h"
#include "model/replay_file.h"
#include "model/replay_recorder.h"
#include "platform/program.h"
#include "support/command_output.h"

namespace {

KeyPress scan(uint8_t code) { return KeyPress::extended(code); }
KeyPress character(uint8_t c) { return KeyPress::character(c); }

// The title's pictures are paced by the clock: the machine wakes late only
// once it is over, so that its keys come at the main menu.
constexpr double kTitleOverMs = 15000;

// Advanced from the level menu, Start, a key during the round's banner; in
// the round a block, another beside it, a colour change (the keys after it
// come during its wait when they come close together), a third block, a
// pause, a fourth block, then Esc, No, Esc, Yes.
std::vector<PressAt> advancedGameKeys(double gapMs) {
    const std::vector<KeyPress> menus = {scan(keys::kDown), character(keys::kEnter), scan(keys::kDown), scan(keys::kDown),
                                         character(keys::kEnter), scan(keys::kHome), character(keys::kEnter)};
    const std::vector<KeyPress> round = {character(keys::kEnter), scan(keys::kRight), character(keys::kEnter), scan(keys::kF3),
                                         character(keys::kSpace), character(keys::kEnter), scan(keys::kF2), character('x'),
                                         scan(keys::kLeft), character(keys::kEnter), character(keys::kEsc), character('n'),
                                         character(keys::kEsc), character('y')};
    std::vector<PressAt> presses;
    double at = kTitleOverMs;
    for (const KeyPress& key : menus) presses.push_back({at += 500, key});
    presses.push_back({at += 900, character(keys::kEnter)});  // the banner shows
    at += 3500;
    for (const KeyPress& key : round) presses.push_back({at += gapMs, key});
    return presses;
}

struct Folder {
    std::string path;
    Folder() {
        char name[] = "/tmp/zorbelkan-late-XXXXXX";
        path = mkdtemp(name);
        std::filesystem::copy_file(ZORBELKAN_BINARY_DIR "/zobl.fnt", path + "/zobl.fnt");
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

// Plays the game in a child process (the game's state is global) and writes
// its replay as game.zrp; the child's status says how it went.
int recordGame(const std::string& folder, const LateClockOptions& options) {
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        configureLateClock(options);
        int status = 3;
        try {
            runGame();
        } catch (const ProgramEnd&) {
            const std::vector<uint8_t> bytes = encodeReplay(lastReplay());
            std::ofstream("game.zrp", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            status = lastReplay().keys.empty() ? 4 : 0;
        } catch (const LateClockStalled&) {
            status = 5;
        }
        std::fflush(nullptr);
        _exit(status);
    }
    int raw = 0;
    waitpid(child, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

struct Verdict {
    int status = -1;
    std::string json;
};

Verdict verifyInSim(const std::string& folder) {
    const std::string command = "cd '" + folder + "' && '" ZORBELKAN_SIM "' --replay game.zrp 2>&1";
    CommandOutput output = runCommand(command);
    return {output.status, std::move(output.out)};
}

struct LateCase {
    const char* what;
    std::vector<double> lateMs;  // how late each sleep wakes, in turn
    double keyGapMs;             // between the round's keys
};

TEST(LateRecording, GamesRecordedOnALateWakingMachinePlayBackInTheSimToTheirResult) {
    const std::vector<LateCase> cases = {
        {"each sleep a millisecond past its moment, as the browser's timers", {0}, 300},
        {"sleeps up to a fifth of a second late, as on a loaded machine", {0, 7, 55, 130, 3, 210, 18, 90}, 300},
        {"sleeps late by more than a tick now and then, keys close together", {0, 0, 60, 0, 170, 1, 0, 35}, 110},
        {"now and then a sleep late by many ticks", {0, 0, 0, 0, 0, 0, 0, 420, 0, 0, 0, 0, 0, 260}, 450},
    };
    for (const LateCase& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        LateClockOptions options;
        options.seed = 7;
        options.keys = advancedGameKeys(c.keyGapMs);
        options.lateMs = c.lateMs;
        options.lateFromMs = kTitleOverMs;
        ASSERT_EQ(recordGame(folder.path, options), 0) << "the game did not end at the quit prompt's Yes";
        const Verdict verdict = verifyInSim(folder.path);
        EXPECT_EQ(verdict.status, 0) << verdict.json;
        EXPECT_NE(verdict.json.find("\"ending\":\"quit\",\"keys\":15,\"recorded\""), std::string::npos) << verdict.json;
    }
}

}  // namespace
