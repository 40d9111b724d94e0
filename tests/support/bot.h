// A player for zorbelkan-sim: it reads the state and picks a candidate and a
// column so that no column is ever wiped out, asking for new colours only when
// no candidate fits anywhere. Used by the end-to-end tests, the soak runs and
// the benchmark.
#pragma once
#include <string>

#include "support/sim_session.h"

// What the bot sees of the state.
struct BotView {
    int round = 0;
    int blocksOnBoard = 0;
    int topCursor = 1;
    int columnCursor = 1;
    int colorChangesLeft = 0;
    int cell[11][9] = {};  // [height 1..10][column 1..8]
    int columnHeight[9] = {};
    int columnComplete[9] = {};
    int topColors[4] = {};
};
BotView readBotView(const std::string& stateJson);

struct BotMove {
    bool changeColors = false;  // F3 instead of a placement
    int slot = 1;
    int column = 1;
    bool fits = true;  // false: nothing fits and no change is left, the block will wipe a column out
};
// A fitting candidate into the emptiest column it fits, leftmost on a tie.
BotMove chooseBotMove(const BotView& view);
// The key names for the sim's `key` command that carry the move out.
std::string botMoveKeys(const BotView& view, const BotMove& move);

struct BotRound {
    int placements = 0;
    int colorChanges = 0;
    int wipeOuts = 0;
    bool lastBlockSent = false;  // the 80th block's keys are queued, not yet played
};
// Plays the current round from its first key on. With stopAtLastBlock the
// keys of the 80th block are queued but the sim is not run, so the caller can
// watch the outcome; otherwise the sim is left idle after the round.
BotRound playRoundByBot(SimSession& sim, bool stopAtLastBlock);

struct BotGame {
    bool finished = false;  // all 11 rounds won, the game at its end
    int colorChanges = 0;
    int wipeOuts = 0;
    long long score = 0;
    double virtualSeconds = 0;  // the sim's clock at the end
};
// The bot's whole game at Novice from start-up, with the sim's --seed 21 the
// same every time: Enter at the main menu, the 11 rounds, and the
// congratulations with the top-10 waiting for a name. With a folder, PNG shots
// there: a round in progress, the bonus screen, the congratulations.
BotGame playBotGame(SimSession& sim, const std::string& shots = "");
