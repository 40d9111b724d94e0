/*
 * Drives the simulator from outside through its line protocol: a command goes in as one line and a
 * reply comes back as one line. The tests build a temporary folder, most of them with the font in
 * it, and start a SimSession there, or a shell when they need the process itself. The clock is
 * virtual and keeps adding up within a session, so the time in a reply depends on every accepted
 * run before it. The folder is declared before the session and so outlives it, and finish hands
 * back the exit status.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/sim_session.h"

namespace {

TEST(SimProtocol, AnswersEveryCommandWithOneLine) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    SimSession sim(folder.path, {"--seed", "7"});
    EXPECT_EQ(sim.send("run 8"), "ok t=8.000");
    EXPECT_EQ(sim.send("key Enter Up F3 c C . / 7 - Delete"), "ok");
    EXPECT_EQ(sim.send("type hello world"), "ok");
    EXPECT_EQ(sim.send("key Nope"), "error: unknown key Nope");
    EXPECT_EQ(sim.send("key"), "error: key needs at least one key name");
    EXPECT_EQ(sim.send("run"), "error: run needs a number of seconds");
    EXPECT_EQ(sim.send("run -1"), "error: bad number of seconds -1");
    EXPECT_EQ(sim.send("run abc"), "error: bad number of seconds abc");
    EXPECT_EQ(sim.send("shot picture.bmp"), "error: shot writes .pgm or .png");
    EXPECT_EQ(sim.send("dance"), "error: unknown command dance");
    // 8 + 3 = 11, so the rejected run lines in between did not move the clock.
    EXPECT_EQ(sim.send("run 3"), "ok t=11.000");
    std::string state = sim.state();
    EXPECT_EQ(state.front(), '{');
    EXPECT_EQ(state.back(), '}');
    // Only INT64_MIN counts as a failure here, so a field that is rightly 0 or negative still
    // passes.
    for (const char* field : {"level", "timeLimit", "timeLeft", "colorChangesPerRound", "pointsPerBlock",
                              "bonusPerSecond", "soundOn", "round", "colorChangesLeft", "score", "roundBaseScore",
                              "blocksOnBoard", "topCursor", "prevTopCursor", "columnCursor", "prevColumnCursor",
                              "columnCursorColor", "timedOut", "roundStartTime", "pauseStartTime", "pauseEndTime",
                              "menuChoice", "quitConfirmed", "gameEnded", "gameOver"})
        EXPECT_NE(jsonNumber(state, field), INT64_MIN) << field;
    // The 80 cells are 10 rows of 8 columns in one flat list, the layout that readBotView unpacks.
    EXPECT_EQ(jsonNumbers(state, "boardCell").size(), 80u);
    EXPECT_EQ(jsonNumbers(state, "columnHeight").size(), 8u);
    EXPECT_EQ(jsonNumbers(state, "columnComplete").size(), 8u);
    EXPECT_EQ(jsonNumbers(state, "topColors").size(), 3u);
    EXPECT_NE(state.find("\"highScores\":[{\"playerName\":"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test of the prefix.
    EXPECT_EQ(sim.send("tones").rfind("{\"tones\":[", 0), 0u);
    EXPECT_EQ(sim.send("quit"), "ok");
    EXPECT_EQ(sim.finish(), 0);
}

TEST(SimProtocol, ShotsAreBinaryPgmAndPng) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    SimSession sim(folder.path, {"--seed", "1"});
    EXPECT_EQ(sim.send("run 1"), "ok t=1.000");
    EXPECT_EQ(sim.send("shot a.pgm"), "ok");
    EXPECT_EQ(sim.send("shot a.png"), "ok");
    std::vector<uint8_t> pgm = readFileBytes(folder.file("a.pgm"));
    // The header takes 3 + 8 + 3 = 14 bytes. With one byte for each of the 640 * 350 = 224000
    // pixels the file must have 224014 bytes.
    std::string head = "P5\n640 350\n15\n";
    // This has to be an ASSERT: with a shorter file the next line would step past the end of the
    // vector.
    ASSERT_EQ(pgm.size(), head.size() + 640 * 350);
    EXPECT_EQ(std::string(pgm.begin(), pgm.begin() + static_cast<long>(head.size())), head);
    // The ASSERT stops at the first bad pixel instead of reporting up to 224000 of them.
    for (size_t i = head.size(); i < pgm.size(); ++i) ASSERT_LE(pgm[i], 15);
    std::vector<uint8_t> png = readFileBytes(folder.file("a.png"));
    // Guards the indexing below, which needs at least four bytes.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(png[2], 'N');
    EXPECT_EQ(png[3], 'G');
}

TEST(SimProtocol, SameOptionsAndCommandsGiveTheSameRun) {
    // Returns the joined replies and hands the last screen back through the parameter. Each call
    // has a folder of its own, so a file written by the first run cannot influence the second.
    auto runOnce = [](std::vector<uint8_t>& screen) {
        TempFolder folder;
        copyBuiltFont(folder.path);
        SimSession sim(folder.path, {"--seed", "42", "--clock", "1000", "--date", "12-21-2026"});
        std::string log;
        for (const char* command : {"run 9", "key Enter", "run 5", "key Right Right Enter", "idle", "state", "tones",
                                    "key Space Enter F3", "run 2", "state", "tones"})
            log += sim.send(command) + "\n";
        screen = sim.screen();
        return log;
    };
    std::vector<uint8_t> first, second;
    std::string a = runOnce(first), b = runOnce(second);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first, second);
    // Two empty screens would also compare equal, so the test makes sure that there was something
    // to compare.
    EXPECT_FALSE(first.empty());
}

TEST(SimProtocol, WordsSplitAtAnyBlankAndNumbersAreReadAsCDoes) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    SimSession sim(folder.path, {"--seed", "1"});
    // The rows share one session and their order matters: the clock goes 0.500, 0.501, 1.501,
    // 2.501, and rejected lines leave it alone. A run row added or removed changes the expected
    // time in the rows after it. The row with the byte 0 passes its length, 10, because a plain
    // literal would end at that byte.
    const struct {
        std::string command;
        std::string reply;  // the whole reply, or its start followed by "..."
    } cases[] = {
        {"key\tEnter\vUp", "ok"},
        {"\fstate", "{\"level\":1,..."},
        {"run 0.5\r", "ok t=0.500"},
        {"state extra", "error: state takes no arguments"},
        {std::string("key Left\0x", 10), "error: unknown key Left"},  // the reply ends at the byte 0
        {"run 1e-3", "ok t=0.501"},
        {"run 0x1", "ok t=1.501"},
        {"run inf", "error: bad number of seconds inf"},
        {"run nan", "error: bad number of seconds nan"},
        {"run 123456789012345678901", "error: bad number of seconds 123456789012345678901"},
        {"run 00000000000000000001", "ok t=2.501"},
        {"RUN 1", "error: unknown command RUN"},
        {"type ", "ok"},
        {"  tones  ", "{\"tones\":[]}"},
        {"idle 0", "timeout t=2.501"},  // the title waits on the clock, not for a key
    };
    for (const auto& c : cases) {
        std::string reply = sim.send(c.command);
        // The size test comes first because size() - 3 would wrap around for a reply such as "ok",
        // and compare would throw. For the row ending in "..." only the 11 characters before the
        // dots are compared.
        if (c.reply.size() > 3 && c.reply.compare(c.reply.size() - 3, 3, "...") == 0)
            EXPECT_EQ(reply.substr(0, c.reply.size() - 3), c.reply.substr(0, c.reply.size() - 3)) << c.command;
        else
            EXPECT_EQ(reply, c.reply) << c.command;
    }
    // Unlike state, quit accepts an extra word and still ends the sim.
    EXPECT_EQ(sim.send("quit now"), "ok");
    EXPECT_EQ(sim.finish(), 0);
}

TEST(SimProtocol, ALongBatchIsAnsweredInOrder) {
    // More commands than a pipe holds, and far more replies: the sim answers
    // while the batch is still going in.
    TempFolder folder;
    copyBuiltFont(folder.path);
    SimSession sim(folder.path, {"--seed", "1"});
    // One pair is 6 + 10 = 16 bytes with its line ends, so 6000 pairs make 96000 bytes, more than
    // the 65536 a Linux pipe holds by default.
    constexpr int kPairs = 6000;
    std::vector<std::string> commands;
    for (int i = 0; i < kPairs; ++i) {
        commands.push_back("state");
        commands.push_back("run 0.001");
    }
    std::vector<std::string> replies = sim.sendAll(commands);
    // The loop below reads up to index 2 * i + 1, so it may run only when no reply is missing.
    ASSERT_EQ(replies.size(), commands.size());
    for (int i = 0; i < kPairs; ++i) {
        ASSERT_EQ(replies[2 * i].substr(0, 9), "{\"level\":") << i;
        char time[32];
        // Pair i leaves the clock at i + 1 milliseconds: i = 1233 gives "ok t=1.234" and i = 0
        // gives "ok t=0.001". Working in whole numbers keeps rounding out of the expected text.
        std::snprintf(time, sizeof time, "ok t=%d.%03d", (i + 1) / 1000, (i + 1) % 1000);
        ASSERT_EQ(replies[2 * i + 1], time) << i;
    }
}

TEST(SimProtocol, BadOptionsExitWithStatus2) {
    TempFolder folder;
    // The first list names its type so that the compiler can deduce the element type; the bare
    // brace lists after it then convert to it. Each list needs at least one entry, since
    // options[0] labels the failure.
    for (std::vector<std::string> options : {std::vector<std::string>{"--seed"}, {"--seed", "x"}, {"--clock", "-5"},
                                             {"--date", "2026-12-21"}, {"--bogus"}, {"a", "b"}}) {
        SimSession sim(folder.path, options);
        EXPECT_EQ(sim.finish(), 2) << options[0];
    }
}

TEST(SimProtocol, EndOfInputEndsWithStatus0) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    SimSession sim(folder.path, {"--seed", "3"});
    EXPECT_EQ(sim.send("run 0.25"), "ok t=0.250");
    // No quit was sent, so the end of the input alone must bring the sim to a normal exit.
    EXPECT_EQ(sim.finish(), 0);
}

// A command line is at most 64 KiB: a longer one is answered with an error
// as soon as it runs past that, and skipped to its end; the sim goes on.
TEST(SimProtocol, ALineLongerThan64KiBIsAnsweredWithAnErrorAndSkipped) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    SimSession sim(folder.path, {"--seed", "3"});
    const std::string tooLong = "error: line longer than 65536 bytes";
    // "state " has 6 bytes, so 65530 more make exactly 65536, still a line and answered by the
    // usual argument check. One more byte gives 65537 and the other error. The line end does not
    // count.
    EXPECT_EQ(sim.send("state " + std::string(65536 - 6, 'x')), "error: state takes no arguments") << "64 KiB is a line";
    EXPECT_EQ(sim.send("state " + std::string(65536 - 5, 'x')), tooLong);
    // Without the limit this would be a valid run of 0.25 s. The later reply of t=0.250, not
    // 0.500, shows that it was never carried out.
    EXPECT_EQ(sim.send("run 0.25" + std::string(3 << 20, ' ')), tooLong) << "3 MiB of blanks";
    const std::vector<std::string> replies = sim.sendAll({"key " + std::string(200000, 'a'), "run 0.25", "state"});
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0], tooLong);
    EXPECT_EQ(replies[1], "ok t=0.250") << "the run skipped, the next command read";
    EXPECT_EQ(jsonNumber(replies[2], "round"), 0);
    EXPECT_EQ(sim.finish(), 0);
}

// A script that is one endless line (/dev/zero) keeps the sim small: two
// seconds on it is still reading, under 200 MB (it grew by gigabytes a
// second), having said once that the line is too long.
TEST(SimProtocol, AnEndlessLineDoesNotGrowTheSim) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    // The shell starts the sim in the background, reads its resident size from /proc after two
    // seconds, then kills it and prints its exit status and output. The braces make all of this
    // depend on the cd. The order of the prints matters, as the checks below take the first line
    // as the size and the rest as status and output.
    const std::string command = "cd '" + folder.path + "' && { '" ZORBELKAN_SIM "' --seed 3 /dev/zero >out 2>&1 & "
                                "sim=$!; sleep 2; awk '/^VmRSS:/ {print $2}' /proc/$sim/status; kill $sim; "
                                "wait $sim; echo status=$?; cat out; }";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string said;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, out)) said += chunk;
    ::pclose(out);
    const size_t firstLine = said.find('\n');
    ASSERT_NE(firstLine, std::string::npos) << said;
    // If the sim has already ended, awk finds no VmRSS line and the first line is the status text.
    // atol turns that into 0, which the next check rejects.
    const long residentKiB = std::atol(said.substr(0, firstLine).c_str());
    EXPECT_GT(residentKiB, 0) << "still running after 2 s: " << said;
    // VmRSS is given in KiB, so 200 MiB is 204800 here.
    EXPECT_LT(residentKiB, 200 * 1024) << "the sim grew on an endless line";
    // A shell reports a process ended by a signal as 128 plus its number: 128 + 15 = 143.
    EXPECT_EQ(said.substr(firstLine + 1), "status=143\nerror: line longer than 65536 bytes\n")
        << "ended by the test's SIGTERM, one error said";
}

TEST(SimProtocol, AFolderGivenAsTheScriptExitsWithStatus2) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    // Standard error is joined to standard output because popen hands back only the latter.
    const std::string command = "cd '" + folder.path + "' && mkdir -p scripts && '" ZORBELKAN_SIM "' scripts 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string said;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, out)) said += chunk;
    // The sim is last in the && chain, so when the steps before it succeed, the shell ends with
    // the sim's own status.
    const int status = ::pclose(out);
    EXPECT_EQ(said.substr(0, said.find('\n')), "zorbelkan-sim: scripts is a folder, not a script");
    // WEXITSTATUS means something only for a process that exited by itself, hence the ASSERT
    // before it.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
