// The bot's whole game in zorbelkan-sim: 11 rounds at Novice, timed.
//  - played live: the bot reads the state after every move, one trip through
//    the pipes each time;
//  - the same game replayed: the commands the bot sent, in one batch, to a
//    sim that is already running, with its clock in 1 ms steps as it once
//    moved and as it moves now, and to a stand-in that only plays the live
//    game's replies back (the pipes and this driver alone), by turns, the
//    fastest and the median of 45 replays each way; every replay must answer
//    exactly as the live game was answered.
// Prints virtual seconds per real second for each. With a folder argument it
// also leaves PNG shots there: a round in progress, the bonus screen, the
// congratulations.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/bot.h"
#include "support/sim_session.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

enum class Replay { Stepped, Leaping, PlayedBack };

// The live game's replies as the stand-in reads them, one a line, after the
// answer to the state each replay sends first; false if it cannot be written.
bool writeRecordedReplies(const SimTranscript& live, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fputs("started\n", file);
    for (const std::string& reply : live.replies) std::fprintf(file, "%s\n", reply.c_str());
    return std::fclose(file) == 0;
}

// One replay, in real seconds; same is false if it answered otherwise than
// the live game. PlayedBack sends the commands to a stand-in that answers
// with the recorded replies: no game, only the pipes and this driver.
double replay(const SimTranscript& live, Replay way, const std::string& recordedReplies, bool& same) {
    TempFolder folder;
    std::vector<std::string> options = {"--seed", "21"};
    std::string program = ZORBELKAN_SIM;
    if (way == Replay::Stepped) options.push_back("--step-every-ms");
    if (way == Replay::PlayedBack) {
        options = {recordedReplies};
        program = ZORBELKAN_REPLY_PLAYBACK;
    } else {
        copyBuiltFont(folder.path);
    }
    SimSession sim(folder.path, options, program);
    sim.send("state");  // started, and waiting in the title's first wait
    const auto start = Clock::now();
    std::vector<std::string> replies = sim.sendAll(live.commands);
    const double real = secondsSince(start);
    if (replies != live.replies) same = false;
    sim.finish();
    return real;
}

// Replays in turns, each way in turn, so that all see the machine as it is
// at the time. The fastest of each way is what it costs when nothing else
// disturbs it; the median shows how much the machine's other work does (on a
// shared host, mostly in the hand-overs through the pipes). 45 replays make
// the fastest steady from run to run where 15 did not.
constexpr int kReplays = 45;

}  // namespace

int main(int argc, char** argv) {
    // This driver keeps the memory it frees: each replay's 2.8 MB of replies
    // would otherwise go back to the system and be faulted in afresh by the
    // next replay, in the part that is timed.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    const std::string shots = argc > 1 ? argv[1] : "";
    SimTranscript live;
    BotGame game;
    double real;
    {
        TempFolder folder;
        copyBuiltFont(folder.path);
        const auto start = Clock::now();
        SimSession sim(folder.path, {"--seed", "21"});
        sim.keepTranscript(&live);
        game = playBotGame(sim, shots);
        real = secondsSince(start);
        sim.send("quit");
        sim.finish();
    }
    std::printf("bot game in the sim: %s, %d colour changes, %d wipe-outs, score %lld\n",
                game.finished ? "11 rounds won" : "NOT FINISHED", game.colorChanges, game.wipeOuts, game.score);
    std::printf("played live: virtual %.1f s in real %.3f s: %.0f virtual seconds per real second\n",
                game.virtualSeconds, real, game.virtualSeconds / real);

    TempFolder recorded;
    const std::string recordedReplies = recorded.path + "/replies";
    if (!writeRecordedReplies(live, recordedReplies)) {
        std::fprintf(stderr, "the recorded replies could not be written to %s\n", recordedReplies.c_str());
        return 1;
    }
    bool same = true;
    std::vector<double> stepped, leaping, playedBack;
    for (int run = 0; run < kReplays; ++run) {
        stepped.push_back(replay(live, Replay::Stepped, recordedReplies, same));
        leaping.push_back(replay(live, Replay::Leaping, recordedReplies, same));
        playedBack.push_back(replay(live, Replay::PlayedBack, recordedReplies, same));
    }
    const size_t commands = live.commands.size();
    const auto report = [&](const char* way, std::vector<double>& reals) {
        std::sort(reals.begin(), reals.end());
        const double fastest = reals.front(), median = reals[reals.size() / 2];
        std::printf("%s (%zu commands): virtual %.1f s in real %.4f s: %.0f x real time; median %.4f s: %.0f x\n", way,
                    commands, game.virtualSeconds, fastest, game.virtualSeconds / fastest, median,
                    game.virtualSeconds / median);
    };
    report("replayed, clock in 1 ms steps", stepped);
    report("replayed, clock leaping", leaping);
    report("played back by a stand-in, pipes and driver alone", playedBack);
    std::printf("replies of every replay the same as the live game's: %s\n", same ? "yes" : "NO");
    return game.finished && same ? 0 : 1;
}
