// The bot's whole game in zorbelkan-sim: 11 rounds at Novice, timed.
//  - played live: the bot reads the state after every move, one trip through
//    the pipes each time;
//  - the same game replayed: the commands the bot sent, in one batch, to a
//    sim that is already running, with its clock in 1 ms steps as it once
//    moved and as it moves now, by turns, the fastest of 15 replays each way;
//    every replay must answer exactly as the live game was answered.
// Prints virtual seconds per real second for each. With a folder argument it
// also leaves PNG shots there: a round in progress, the bonus screen, the
// congratulations.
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

// One replay, in real seconds; same is false if it answered otherwise than
// the live game.
double replay(const SimTranscript& live, bool stepEveryMs, bool& same) {
    std::vector<std::string> options = {"--seed", "21"};
    if (stepEveryMs) options.push_back("--step-every-ms");
    TempFolder folder;
    copyBuiltFont(folder.path);
    SimSession sim(folder.path, options);
    sim.send("state");  // started, and waiting in the title's first wait
    const auto start = Clock::now();
    std::vector<std::string> replies = sim.sendAll(live.commands);
    const double real = secondsSince(start);
    if (replies != live.replies) same = false;
    sim.finish();
    return real;
}

// Replays in turns, one way then the other, so that both see the machine as
// it is at the time; the fastest of each way is taken, as the least disturbed
// by whatever else the machine was doing.
constexpr int kReplays = 15;

}  // namespace

int main(int argc, char** argv) {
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

    bool same = true;
    double stepped = 1e9, leaping = 1e9;
    for (int run = 0; run < kReplays; ++run) {
        stepped = std::min(stepped, replay(live, true, same));
        leaping = std::min(leaping, replay(live, false, same));
    }
    const size_t commands = live.commands.size();
    std::printf("replayed, clock in 1 ms steps (%zu commands): virtual %.1f s in real %.4f s: %.0f x real time\n",
                commands, game.virtualSeconds, stepped, game.virtualSeconds / stepped);
    std::printf("replayed, clock leaping (%zu commands): virtual %.1f s in real %.4f s: %.0f x real time\n", commands,
                game.virtualSeconds, leaping, game.virtualSeconds / leaping);
    std::printf("replies of both replays the same as the live game's: %s\n", same ? "yes" : "NO");
    return game.finished && same ? 0 : 1;
}
