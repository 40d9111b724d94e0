// The bot's whole game in zorbelkan-sim: 11 rounds at Novice, timed.
// Prints the virtual seconds the game lived through per real second, and the
// real seconds in all. With a folder argument it also leaves PNG shots there:
// a round in progress, a completed column, the bonus screen, the congratulations.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/bot.h"
#include "support/sim_session.h"

namespace {

double virtualSeconds(const std::string& reply) {
    size_t at = reply.find("t=");
    return at == std::string::npos ? 0 : std::atof(reply.c_str() + at + 2);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string shots = argc > 1 ? argv[1] : "";
    TempFolder folder;
    copyBuiltFont(folder.path);
    const auto start = std::chrono::steady_clock::now();
    SimSession sim(folder.path, {"--seed", "21"});
    sim.send("idle");
    sim.send("key Enter");
    sim.send("idle");
    int wipeOuts = 0;
    int colorChanges = 0;
    for (int round = 1; round <= 11; ++round) {
        if (!shots.empty() && round == 2) {
            // Halfway through round 2, then on to the first completed column.
            for (int i = 0; i < 40; ++i) {
                BotView v = readBotView(sim.state());
                sim.send("key " + botMoveKeys(v, chooseBotMove(v)));
                sim.send("idle");
            }
            sim.send("shot " + shots + "/round-in-progress.png");
        }
        BotRound played = playRoundByBot(sim, true);
        wipeOuts += played.wipeOuts;
        colorChanges += played.colorChanges;
        sim.send("run 1");
        if (!shots.empty() && round == 1) sim.send("shot " + shots + "/bonus.png");
        if (round < 11) sim.send("idle");
    }
    sim.send("run 3");
    if (!shots.empty()) sim.send("shot " + shots + "/congratulations.png");
    const int64_t score = jsonNumber(sim.state(), "score");
    const double virtualTime = virtualSeconds(sim.send("idle"));
    const std::string state = sim.state();
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sim.send("quit");
    sim.finish();
    const bool finished = jsonNumber(state, "gameEnded") == 1;
    std::printf("bot game in the sim: %s, %d colour changes, %d wipe-outs, score %lld\n",
                finished ? "11 rounds won" : "NOT FINISHED", colorChanges, wipeOuts,
                static_cast<long long>(score));
    std::printf("virtual %.1f s in real %.3f s: %.0f virtual seconds per real second\n", virtualTime, real,
                virtualTime / real);
    return finished ? 0 : 1;
}
