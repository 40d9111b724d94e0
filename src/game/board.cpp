/*
 * Applies the rule that a column may not hold the same colour twice, and keeps the block count,
 * score and panels in step with the cells. placeBlock adds the candidate, compares it with the
 * blocks below and hands the column to wipeOutColumn on a match or to completeColumn when it is
 * full. Columns and heights in the shared board count from 1, the lowest block first. The score is
 * worked out anew from the count each time, not added up.
 */
#include "game/board.h"

#include "draw/block_symbols.h"
#include "draw/blocks.h"
#include "model/game_state.h"
#include "model/symbol_switch.h"
#include "game/top_selection.h"
#include "platform/speaker.h"
#include "playfield/panels.h"

namespace {

constexpr BlockColor kCompleteColor = 11;
constexpr BlockColor kBlank = 12;
constexpr BlockStyle kBlankStyle = 1;

int16_t cellX(int16_t column) { return static_cast<int16_t>(80 * (column - 1) + 12); }
// Heights grow upwards while y grows downwards: height 1 lies at 248, height 10 at 95.
int16_t cellY(int16_t height) { return static_cast<int16_t>(265 - 17 * height); }

void paintCell(int16_t height, int16_t column, BlockColor color, BlockStyle style) {
    paintPlayingBlock(cellY(height), cellX(column), 16, 56, color, style, 0, symbolsOn != 0);
}

void playWipeOutTones() {
    for (double hz : {525.0, 500.0, 475.0, 450.0}) playTone(hz, 2);
}

// Runs after placeBlock has counted the new block, so the whole height comes off: with 30 blocks
// standing, a matching fourth block in a column makes 31, then 27.
void wipeOutColumn(int16_t column) {
    GameState& g = gameState;
    const int16_t height = board.columnHeight[column];
    if (g.soundOn) playWipeOutTones();
    for (int16_t k = 1; k <= height; ++k) board.boardCell[k][column] = 0;
    for (int16_t k = height; k >= 1; --k) paintCell(k, column, kBlank, kBlankStyle);
    g.blocksOnBoard = static_cast<int16_t>(g.blocksOnBoard - height);
    g.score = scoreFor(g.roundBaseScore, g.pointsPerBlock, g.blocksOnBoard);
    drawScorePanel(0, g.score);
    // The bar may be shorter now: the frame repaints its trough first.
    drawPercentPanel(1, g.blocksOnBoard);
    drawPercentPanel(0, g.blocksOnBoard);
    board.columnHeight[column] = 0;
}

void completeColumn(int16_t column) {
    GameState& g = gameState;
    if (g.soundOn) playCompletionJingle();
    const BlockStyle style = blockStyleFor(g.level, kCompleteColor, g.round);
    for (int16_t height = 1; height <= kColumnHeight; ++height) paintCell(height, column, kCompleteColor, style);
    // boardCell keeps the real colours; this flag is what makes repaintBoard show grey and
    // placeBlock refuse the column.
    board.columnComplete[column] = 1;
}

}  // namespace

// A complete column takes nothing more: its cells keep the ten colours they
// hold, nothing is painted and the candidates stay.
void placeBlock() {
    GameState& g = gameState;
    const int16_t c = g.columnCursor;
    if (board.columnComplete[c]) return;

    const int16_t h = ++board.columnHeight[c];
    // Copied before drawTopSelectionBox runs, so the comparison below uses the placed colour
    // whatever happens to the candidates.
    const BlockColor color = topBox.topColors[g.topCursor];
    board.boardCell[h][c] = color;
    paintCell(h, c, color, blockStyleFor(g.level, color, g.round));
    drawTopSelectionBox();
    ++g.blocksOnBoard;
    g.score = scoreFor(g.roundBaseScore, g.pointsPerBlock, g.blocksOnBoard);
    drawScorePanel(0, g.score);
    drawPercentPanel(0, g.blocksOnBoard);

    for (int16_t k = 1; k < h; ++k) {
        if (board.boardCell[k][c] == color) {
            wipeOutColumn(c);
            return;
        }
    }
    // Reached only without a match: a last block that repeats a colour wipes the column out
    // instead of completing it.
    if (board.columnHeight[c] == kColumnHeight) completeColumn(c);
}

// Does not look at the sound switch; completeColumn tests soundOn before the call.
void playCompletionJingle() {
    playTone(2000, 0.8);
    playTone(2500, 1.8);
    playTone(3000, 0.8);
}

// Complete columns stand in the grey of completion, whatever colours they hold.
void repaintBoard() {
    const GameState& g = gameState;
    for (int16_t column = 1; column <= kColumns; ++column)
        for (int16_t height = 1; height <= board.columnHeight[column]; ++height) {
            const BlockColor color = board.columnComplete[column] ? kCompleteColor : board.boardCell[height][column];
            paintCell(height, column, color, blockStyleFor(g.level, color, g.round));
        }
}

void clearBoardDisplay() {
    for (int16_t column = 1; column <= kColumns; ++column)
        for (int16_t height = kColumnHeight; height >= 1; --height) paintCell(height, column, kBlank, kBlankStyle);
}
