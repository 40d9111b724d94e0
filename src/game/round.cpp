#include "game/round.h"

#include "game/board.h"
#include "game/round_timer.h"
#include "game/top_selection.h"
#include "model/game_state.h"
#include "model/high_scores.h"
#include "model/pause_clock.h"
#include "model/replay_recorder.h"
#include "model/sound_switch.h"
#include "model/symbol_switch.h"
#include "outcome/outcome.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "platform/speaker.h"
#include "playfield/legend.h"
#include "playfield/panels.h"
#include "scores/top_ten.h"
#include "screens/dialogs.h"
#include "screens/menus.h"
#include "screens/sound_indicator.h"

namespace {

constexpr int16_t kHelpItem = 1, kPauseItem = 2, kColorsItem = 3, kQuitItem = 4;
constexpr int16_t kUnlit = 8;

// What the keys of one pass asked for.
struct PassRequests {
    int16_t topMoved = 0;
    int16_t columnMoved = 0;
    int16_t placeRequested = 0;
};

void setUpRound() {
    GameState& g = gameState;
    board = Board{};
    topBox = TopSelectionBox{};
    if (g.round != 0)
        for (int16_t column = 1; column <= kColumns; ++column) drawColumnCursor(column, kUnlit);
    ++g.round;
    g.colorChangesLeft = g.colorChangesPerRound;
    if (g.round > 1) drawColorsPanel(1, g.colorChangesLeft);
    drawPercentPanel(1, 0);
    drawRoundPanel(1);
    drawTopSelectionBox();
    g.timeLeft = g.timeLimit;
    drawTimerPanel(0);
    g.blocksOnBoard = 0;
    g.prevTopCursor = 1;
    g.topCursor = 1;
    g.columnCursor = 1;
    if (g.round > 1) clearBoardDisplay();
    moveTopHighlight(1, 1, g.round);
    drawColumnCursor(1, g.columnCursorColor);
    showRoundBanner(g.round);
    flushKeys();
    // A pause asked for while the banner showed (or the bonus screen before
    // it) is kept: the round's first pass takes it, before its clock runs.
    g.roundStartTime = clockSeconds();
}

void showInstructionsPaused() {
    drawLegendItem(1, kHelpItem);
    pauseClock(1);
    showInstructions();
    takePauseRequest();  // the clock stood still meanwhile: nothing to pause
    drawLegendItem(0, kHelpItem);
    pauseClock(0);
}

void showPausePaused() {
    drawLegendItem(1, kPauseItem);
    pauseClock(1);
    showPauseScreen();
    takePauseRequest();  // the clock stood still meanwhile: nothing to pause
    drawLegendItem(0, kPauseItem);
    pauseClock(0);
}

// The 0.2 s after a colour change counts as round time.
void changeColors() {
    GameState& g = gameState;
    drawLegendItem(1, kColorsItem);
    if (g.colorChangesLeft > 0) {
        --g.colorChangesLeft;
        drawColorsPanel(0, g.colorChangesLeft);
        drawTopSelectionBox();
    }
    waitSeconds(0.2f);
    drawLegendItem(0, kColorsItem);
}

// Yes ends the program without entering the score in the table.
void askToQuit() {
    GameState& g = gameState;
    drawLegendItem(1, kQuitItem);
    pauseClock(1);
    int16_t escaped = 0;
    askYesNo(" Quitting?", 4, 2, escaped, 1, g.quitConfirmed);
    takePauseRequest();  // the clock stood still meanwhile: nothing to pause
    if (g.quitConfirmed) {
        highScores.slot[kCandidateSlot].entryScore = 0;
        showTopTen(0);
        clearScreen();
        finishRecording(GameEnding::Quit);
        endProgram();
    }
    drawLegendItem(0, kQuitItem);
    pauseClock(0);
}

// Acts on one key in the order the keys are tested; false for the keys that
// are dropped after their action (F10 and keys without a meaning), so that
// polling goes on.
bool actOnKey(const KeyPress& key, PassRequests& pass) {
    GameState& g = gameState;
    const uint8_t upper = key.upperChar();
    if (key.isChar(keys::kEnter) || key.isScan(keys::kUp) || key.isScan(keys::kDown)) {
        pass.placeRequested = 1;
        if (g.soundOn) playTone(200, 0.4);
    } else if (key.isScan(keys::kF1)) {
        showInstructionsPaused();
    } else if (key.isScan(keys::kF2)) {
        showPausePaused();
    } else if (key.isScan(keys::kF3) || upper == 'C') {
        changeColors();
    } else if (key.isScan(keys::kHome)) {
        g.topCursor = static_cast<int16_t>(g.topCursor == 1 ? 3 : g.topCursor - 1);
        pass.topMoved = 1;
    } else if (key.isScan(keys::kPgUp) || key.isChar(keys::kSpace)) {
        g.topCursor = static_cast<int16_t>(g.topCursor == 3 ? 1 : g.topCursor + 1);
        pass.topMoved = 1;
    } else if (key.isScan(keys::kLeft)) {
        g.columnCursor = static_cast<int16_t>(g.columnCursor == 1 ? kColumns : g.columnCursor - 1);
        pass.columnMoved = 1;
    } else if (key.isScan(keys::kRight)) {
        g.columnCursor = static_cast<int16_t>(g.columnCursor == kColumns ? 1 : g.columnCursor + 1);
        pass.columnMoved = 1;
    } else if (key.isChar(keys::kEsc)) {
        askToQuit();
    } else if (key.isScan(keys::kF10)) {
        toggleSound(1);
        drawSoundIndicator();
        return false;
    } else if (key.isScan(keys::kF9)) {
        toggleSymbols();
        return false;
    } else {
        return false;
    }
    return true;
}

// The blocks follow the symbol switch, wherever it was flipped: here, or in
// the instructions, whose put-back shows the board as it was when they opened.
void showSymbolsAsSwitched(int16_t& shown) {
    if (shown == symbolsOn) return;
    shown = symbolsOn;
    repaintBoard();
    repaintTopSelectionBox();
}

// One pass of the key loop; false when the time is up.
bool playOnePass() {
    GameState& g = gameState;
    g.prevTopCursor = g.topCursor;
    g.prevColumnCursor = g.columnCursor;
    PassRequests pass;
    int16_t symbolsShown = symbolsOn;
    for (;;) {
        updateRoundTimer();
        if (g.timedOut) return false;
        showSymbolsAsSwitched(symbolsShown);  // the browser page's box may switch them between keys
        // The window losing focus or a hidden tab pauses the round as F2 does.
        KeyPress key;
        if (takePauseRequest()) {
            notePlatformPause();  // a replay asks for it again at this moment
            key = KeyPress::extended(keys::kF2);
        } else {
            key = readKeyPress();
        }
        if (key.none()) continue;
        const bool acted = actOnKey(key, pass);
        showSymbolsAsSwitched(symbolsShown);
        if (acted) break;
    }
    if (pass.topMoved && g.topCursor != g.prevTopCursor) {
        moveTopHighlight(g.prevTopCursor, g.topCursor, g.round);
    } else if (pass.columnMoved && g.columnCursor != g.prevColumnCursor) {
        drawColumnCursor(g.prevColumnCursor, kUnlit);
        drawColumnCursor(g.columnCursor, g.columnCursorColor);
    }
    if (pass.placeRequested) placeBlock();
    return true;
}

}  // namespace

void playRound() {
    setUpRound();
    while (playOnePass() && gameState.blocksOnBoard != kBoardBlocks) {
    }
}
