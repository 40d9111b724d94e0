// The sim's clock leaps over the polls that would find nothing changed; with
// --step-every-ms it moves 1 ms at every wait instead. Both must give the same
// run: every reply byte, every shot and the top-10 file, for hand-made
// scripts, the bot's whole game and a few thousand random scripts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/headless/sim.h"
#include "platform/keyboard.h"
#include "support/bot.h"
#include "support/random_sim_script.h"
#include "support/sim_session.h"

namespace {

// What one run left behind: its replies, exit status and every file it wrote.
struct SimRun {
    // Stays -1 when the child could not be started or waited for, or was ended by a signal.
    // compareBothWays reports any status but 0, so such a run never passes as equal.
    int status = -1;
    std::string replies;
    // Keyed by bare file name, since the two runs live in different folders. The script, the font
    // and the captured replies are left out.
    std::map<std::string, std::vector<uint8_t>> files;
};

// Runs the sim on a script in a fresh folder, in a child of this process so
// that every run starts as a new sim would.
SimRun runScript(const std::string& script, const std::vector<std::string>& options, bool stepEveryMs) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    writeFileBytes(folder.file("script.txt"), std::vector<uint8_t>(script.begin(), script.end()));
    // fork copies unwritten stdio buffers. Without these flushes the child's own flush of stdout
    // would put the test program's pending text into replies.out.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        int out = open((folder.path + "/replies.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int quiet = open("/dev/null", O_WRONLY);
        // _exit, here and below, leaves without running destructors or exit handlers, so the child
        // does not clean up the folder that the parent still has to read.
        if (out < 0 || quiet < 0 || chdir(folder.path.c_str()) != 0) _exit(126);
        // The sim's replies go to descriptor 1 and so into the file. Standard error is discarded
        // and takes no part in the comparison.
        dup2(out, 1);
        dup2(quiet, 2);
        // The child inherits the globals of the test process. These calls drop what earlier tests
        // may have left there, and their results are ignored on purpose.
        clearKeyBuffer();
        takePauseRequest();
        takeRecordedTones();
        std::vector<std::string> args = {"zorbelkan-sim"};
        if (stepEveryMs) args.push_back("--step-every-ms");
        args.insert(args.end(), options.begin(), options.end());
        args.push_back("script.txt");
        // The pointers lead into the strings of args, so args must be complete before this loop
        // and must not change while runSim uses them. The closing null follows the convention for
        // argv and is not counted in the size passed on.
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        int status = runSim(static_cast<int>(args.size()), argv.data());
        // _exit does not flush stdio, so without this the last replies could be lost.
        std::fflush(stdout);
        _exit(status);
    }
    SimRun run;
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return run;
    // A signal gives -1, which cannot be mistaken for an exit status from 0 to 255.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::vector<uint8_t> replies = readFileBytes(folder.file("replies.out"));
    run.replies.assign(replies.begin(), replies.end());
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        std::string name = entry.path().filename().string();
        if (name != "replies.out" && name != "script.txt" && name != "zobl.fnt")
            run.files[name] = readFileBytes(entry.path().string());
    }
    return run;
}

// The first line where two runs' replies part, for the failure message.
std::string firstDifference(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    // Goes back from the difference to the start of its line. For "ok\nab\n" and "ok\nac\n" the
    // texts part at index 4, the line end before it is at 2, so the line starts at 3 and is number
    // 2. Both texts are equal up to the difference, so the same start serves for both.
    size_t lineStart = a.rfind('\n', at == 0 ? 0 : at - 1);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    int line = 1;
    for (size_t i = 0; i < lineStart; ++i) line += a[i] == '\n';
    // When one run stopped early its text has no further line end; substr then takes what is left,
    // possibly nothing.
    auto lineAt = [&](const std::string& text) { return text.substr(lineStart, text.find('\n', lineStart) - lineStart); };
    return "reply " + std::to_string(line) + ": leaping \"" + lineAt(a) + "\", stepping \"" + lineAt(b) + "\"";
}

// Runs the script both ways; a non-empty result says how they differ.
std::string compareBothWays(const std::string& script, const std::vector<std::string>& options, SimRun* leaped = nullptr) {
    // The two runs differ only in the stepping switch; script and options are the same.
    SimRun leaping = runScript(script, options, false);
    SimRun stepping = runScript(script, options, true);
    // Copied before the checks, so the caller gets the leaping run even when the comparison fails.
    if (leaped) *leaped = leaping;
    // Two runs that fail alike are still reported, because equal failures would prove nothing
    // about the clock.
    if (leaping.status != 0 || stepping.status != 0)
        return "exit status " + std::to_string(leaping.status) + " and " + std::to_string(stepping.status);
    if (leaping.replies != stepping.replies) return firstDifference(leaping.replies, stepping.replies);
    // With equal counts, finding each leaping file among the stepping ones is enough to show that
    // both sets are the same.
    if (leaping.files.size() != stepping.files.size()) return "not the same files written";
    for (const auto& [name, bytes] : leaping.files) {
        auto other = stepping.files.find(name);
        if (other == stepping.files.end() || other->second != bytes) return "file " + name + " differs";
    }
    return "";
}

// Every line gets a line end, the last one too, which suits both a script and the text of
// replies.out.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(SimStepping, HandMadeScriptsRunTheSameBothWays) {
    struct Case {
        const char* what;
        std::vector<std::string> options;
        const char* script;
    };
    // Every script is run twice from its own seed. In the midnight case the clock starts at 86395,
    // 5 s short of the 86400 in a day, so by the end of the 12.345 s run it has passed midnight.
    const Case cases[] = {
        {"the title, shot by shot", {"--seed", "7"},
         "run 0.02\nshot a.pgm\nrun 0.3\nshot b.pgm\nrun 1.111\nshot c.pgm\nrun 4\nshot d.pgm\nidle\nshot e.pgm\nstate\n"},
        {"the menus, the level menu, instructions and the about box", {"--seed", "3"},
         "idle\nkey Down Enter\nidle\nkey Down Down Enter\nidle\nshot a.pgm\nkey Down Down Enter\nidle\n"
         "key PgDn PgDn PgDn\nidle\nshot b.pgm\nkey Home Esc\nidle\nkey F1\nidle\nkey Esc\nidle\nkey End Up Enter\n"
         "idle\nkey F10\nidle\nshot c.pgm\nstate\ntones\n"},
        {"a round: pause, focus lost, colour changes, the sound switch, the quit prompt", {"--seed", "11"},
         "idle\nkey Enter\nidle\nrun 2.5\nkey F2\nidle\nrun 5\nshot a.pgm\nkey x\nidle\nfocus-lost\nrun 0.3\n"
         "shot b.pgm\nkey Enter\nidle\nkey F3 c\nidle\nkey F10 Left Left Enter\nidle\nkey Esc\nidle\nshot c.pgm\n"
         "key n\nidle\nrun 0.0549\nstate\ntones\n"},
        {"a round running out of time", {"--seed", "5"},
         "idle\nkey Enter\nidle\nkey Right Enter PgUp Enter\nidle\nrun 301.234\nshot a.pgm\nidle\nstate\ntones\n"
         "run 2\nshot b.pgm\nidle\nstate\n"},
        {"quitting from a round", {"--seed", "9"}, "idle\nkey Enter\nidle\nkey Esc\nidle\nkey y\nidle\nstate\nkey Enter\n"},
        {"leaving from the main menu", {"--seed", "2"}, "idle\nkey Esc\nidle\nstate\nidle\n"},
        {"the clock running past midnight", {"--seed", "4", "--clock", "86395"},
         "idle\nkey Enter\nidle\nrun 12.345\nstate\nkey Enter\nidle 0.5\nstate\n"},
        {"a disk that is write protected, then ready again", {"--seed", "6", "--fail-file", "open:1:70"},
         "idle\nshot a.pgm\nkey Enter\nidle\nshot b.pgm\nstate\n"},
        {"a drive not ready, left with Esc", {"--seed", "6", "--fail-file", "open:1:71"}, "idle\nkey Esc\nidle\nstate\n"},
        {"keys queued long before they are read", {"--seed", "8"},
         "key Enter Left Left Enter\nrun 9.999\nidle\nstate\nkey Right\nrun 0.001\nkey Enter\nrun 0.001\nstate\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(compareBothWays(c.script, c.options), "") << c.what;
}

TEST(SimStepping, TheBotsWholeGameRunsTheSameBothWaysAndLive) {
    // Declared outside the block because the session fills it through a pointer and it is still
    // needed after the session has gone.
    SimTranscript live;
    {
        TempFolder folder;
        copyBuiltFont(folder.path);
        SimSession sim(folder.path, {"--seed", "21"});
        sim.keepTranscript(&live);
        BotGame game = playBotGame(sim);
        ASSERT_TRUE(game.finished);
        // Part of the transcript as well, so both replays write this picture and it is compared
        // byte by byte.
        sim.send("shot end.pgm");
        sim.send("quit");
    }
    SimRun replayed;
    // The replay must use the seed of the live session. The next check ties the leaping replay to
    // the live replies, so all three runs are held to the same text.
    EXPECT_EQ(compareBothWays(joined(live.commands), {"--seed", "21"}, &replayed), "");
    EXPECT_EQ(replayed.replies, joined(live.replies));
    // If neither replay wrote the picture, the comparison of files would still succeed; this rules
    // that out.
    EXPECT_EQ(replayed.files.count("end.pgm"), 1u);
}

TEST(SimStepping, RandomScriptsRunTheSameBothWays) {
    // ZORBELKAN_STEPPING_SCRIPTS asks for more (or fewer) on a long run.
    const char* asked = std::getenv("ZORBELKAN_STEPPING_SCRIPTS");
    // atoi gives 0 for text without a number, and then no script is run.
    const int scripts = asked ? std::atoi(asked) : 2500;
    int differing = 0;
    // Stops after five differing scripts, as each failure prints its whole script.
    for (int n = 0; n < scripts && differing < 5; ++n) {
        // The number of the script is the generator's only argument, so the number in a failure
        // message is enough to ask for that script again.
        RandomSimScript script = randomSimScript(static_cast<uint32_t>(n));
        std::string difference = compareBothWays(script.text, script.options);
        if (!difference.empty()) {
            ++differing;
            ADD_FAILURE() << "random script " << n << ": " << difference << "\n" << script.text;
        }
    }
}

}  // namespace
