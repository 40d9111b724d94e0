/*
 * Plays whole games through a SimSession by reading the state line, choosing a move and sending it
 * as key names. readBotView turns the JSON into a view counted from 1, chooseBotMove decides from
 * that view alone, and botMoveKeys translates the decision into steps from the current cursors.
 * The view must therefore be fresh for every move. playRoundByBot repeats this for one round, and
 * playBotGame strings the rounds together and controls the clock between them.
 */
#include "support/bot.h"

#include <cstdlib>

// The lists are flat and count from 0, the view counts from 1: cell index 10 becomes row 2, column
// 3. The bounds in the loops keep a longer list from writing past the arrays.
BotView readBotView(const std::string& json) {
    BotView v;
    v.round = static_cast<int>(jsonNumber(json, "round"));
    v.blocksOnBoard = static_cast<int>(jsonNumber(json, "blocksOnBoard"));
    v.topCursor = static_cast<int>(jsonNumber(json, "topCursor"));
    v.columnCursor = static_cast<int>(jsonNumber(json, "columnCursor"));
    v.colorChangesLeft = static_cast<int>(jsonNumber(json, "colorChangesLeft"));
    auto cells = jsonNumbers(json, "boardCell");
    auto heights = jsonNumbers(json, "columnHeight");
    auto complete = jsonNumbers(json, "columnComplete");
    auto top = jsonNumbers(json, "topColors");
    for (size_t i = 0; i < cells.size() && i < 80; ++i) v.cell[i / 8 + 1][i % 8 + 1] = static_cast<int>(cells[i]);
    for (size_t i = 0; i < heights.size() && i < 8; ++i) v.columnHeight[i + 1] = static_cast<int>(heights[i]);
    for (size_t i = 0; i < complete.size() && i < 8; ++i) v.columnComplete[i + 1] = static_cast<int>(complete[i]);
    for (size_t i = 0; i < top.size() && i < 3; ++i) v.topColors[i + 1] = static_cast<int>(top[i]);
    return v;
}

namespace {

// A colour may appear only once in a column, so the filled rows from 1 up to the height are
// searched. An empty column that is not complete takes any colour.
bool fitsIn(const BotView& v, int color, int column) {
    if (v.columnComplete[column]) return false;
    for (int k = 1; k <= v.columnHeight[column]; ++k)
        if (v.cell[k][column] == color) return false;
    return true;
}

}  // namespace

// Picks the lowest column that takes one of the three colours. Only a strictly lower column
// replaces the choice, so ties go to the leftmost column and then the first slot: with heights 3,
// 1, 1 and fitting colours it is column 2. A height of 99 means that nothing has been found.
BotMove chooseBotMove(const BotView& v) {
    BotMove best;
    int bestHeight = 99;
    for (int column = 1; column <= 8; ++column) {
        for (int slot = 1; slot <= 3; ++slot) {
            if (!fitsIn(v, v.topColors[slot], column) || v.columnHeight[column] >= bestHeight) continue;
            best.slot = slot;
            best.column = column;
            bestHeight = v.columnHeight[column];
        }
    }
    if (bestHeight != 99) return best;
    if (v.colorChangesLeft > 0) {
        best.changeColors = true;
        return best;
    }
    // Nothing fits and no change is left: lose the lowest open column.
    best.fits = false;
    for (int column = 1; column <= 8; ++column)
        if (!v.columnComplete[column] && v.columnHeight[column] < bestHeight) {
            best.column = column;
            bestHeight = v.columnHeight[column];
        }
    // Keeping the current slot saves the slot keys, as no colour fits anyway.
    best.slot = v.topCursor;
    return best;
}

std::string botMoveKeys(const BotView& v, const BotMove& move) {
    if (move.changeColors) return "F3";
    std::string keys;
    // Adding 3 before the remainder keeps it from going negative: from slot 3 to slot 1 it is 1,
    // one PgUp around the end, and from 1 to 3 it is 2, which Home covers with one key.
    int slotSteps = (move.slot - v.topCursor + 3) % 3;  // PgUp moves one slot right
    keys += slotSteps == 1 ? " PgUp" : slotSteps == 2 ? " Home" : "";
    // Columns wrap around too, and the shorter way is taken. From 7 to 2 gives 3 steps right; from
    // 2 to 1 gives 7, sent as one step left. A distance of 4 goes right.
    int right = (move.column - v.columnCursor + 8) % 8;
    if (right <= 4) {
        for (int i = 0; i < right; ++i) keys += " Right";
    } else {
        for (int i = 0; i < 8 - right; ++i) keys += " Left";
    }
    keys += " Enter";
    // Each key was added with a space before it, and Enter is always there, so exactly one leading
    // space has to go.
    return keys.substr(1);
}

BotRound playRoundByBot(SimSession& sim, bool stopAtLastBlock) {
    BotRound result;
    BotView v = readBotView(sim.state());
    const int round = v.round;
    for (;;) {
        BotMove move = chooseBotMove(v);
        // The board holds 80 blocks, so a fitting block on top of 79 ends the round. A colour
        // change or a losing move does not fill it.
        const bool last = !move.changeColors && move.fits && v.blocksOnBoard == 79;
        if (last && stopAtLastBlock) {
            // No idle follows here, so the caller decides how far the clock runs after the last
            // block.
            sim.send("key " + botMoveKeys(v, move));
            ++result.placements;
            result.lastBlockSent = true;
            return result;
        }
        // Sent as one batch; the idle lets the move finish before the state is read, and that
        // state is the third reply.
        std::vector<std::string> replies = sim.sendAll({"key " + botMoveKeys(v, move), "idle", "state"});
        if (move.changeColors) {
            ++result.colorChanges;
        } else {
            ++result.placements;
        }
        BotView next = readBotView(replies[2]);
        if (last || next.round != round) return result;
        // Within a round a falling number of blocks means that the move wiped some out.
        if (next.blocksOnBoard < v.blocksOnBoard) ++result.wipeOuts;
        v = next;
    }
}

namespace {

double virtualSecondsIn(const std::string& reply) {
    // Looks for the mark itself because the text before it varies: "timeout t=2.501" and "ok
    // t=2.501" both give 2.501.
    size_t at = reply.find("t=");
    return at == std::string::npos ? 0 : std::atof(reply.c_str() + at + 2);
}

}  // namespace

BotGame playBotGame(SimSession& sim, const std::string& shots) {
    BotGame game;
    sim.send("idle");
    sim.send("key Enter");
    sim.send("idle");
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
        game.wipeOuts += played.wipeOuts;
        game.colorChanges += played.colorChanges;
        // The round was left right after its last key, so this second brings the bonus onto the
        // screen before the picture is taken.
        sim.send("run 1");
        if (!shots.empty() && round == 1) sim.send("shot " + shots + "/bonus.png");
        // After round 11 this wait is left out, so that the closing screen can be taken at a fixed
        // time below.
        if (round < 11) sim.send("idle");
    }
    sim.send("run 3");
    if (!shots.empty()) sim.send("shot " + shots + "/congratulations.png");
    game.score = jsonNumber(sim.state(), "score");
    // The reply to this last idle carries the clock, which gives the length of the whole game in
    // virtual seconds.
    game.virtualSeconds = virtualSecondsIn(sim.send("idle"));
    game.finished = jsonNumber(sim.state(), "gameEnded") == 1;
    return game;
}
