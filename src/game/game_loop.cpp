#include "game/game_loop.h"

#include "errors/error_screen.h"
#include "game/board.h"
#include "game/round.h"
#include "model/game_state.h"
#include "model/high_scores.h"
#include "model/replay_recorder.h"
#include "model/symbol_switch.h"
#include "outcome/outcome.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "platform/speaker.h"
#include "playfield/playfield.h"
#include "scores/top_ten.h"
#include "screens/menus.h"
#include "screens/sound_indicator.h"
#include "text/fonts.h"

namespace {

// The losing tones: the round ran out of time.
void playLosingTones() {
    playTone(250, 3);
    playTone(150, 2.5);
    playTone(100, 3);
    playTone(50, 5);
}

// What follows a round: the next round, or the end of the game with the top-10 check.
void finishRound() {
    GameState& g = gameState;
    g.gameOver = 0;
    g.gameEnded = 0;
    flushKeys();
    if (g.timedOut) {
        if (g.soundOn) playLosingTones();
        showLoseBanner();
        g.gameEnded = 1;
    } else {
        showBonusScreen(g.score, g.timeLeft);
        g.roundBaseScore = g.score;
        if (g.round == kLastRound) {
            showCongratulations();
            g.gameEnded = 1;
        }
    }
    if (g.gameEnded) {
        // Ranked against the table read at start-up (or written by this
        // game's last save): a game that earns no place touches no file.
        highScores.slot[kCandidateSlot].entryScore = g.score;
        if (qualifiesForTopTen()) {
            showTopTen(1);
            if (int slot = findNewEntry()) noteEntryName(highScores.slot[slot].playerName);
            saveHighScores();
            waitSeconds(0.5f);
            clearScreen();
        }
        g.gameOver = 1;
    } else {
        drawSelectionPanel(-1);
    }
    flushKeys();
    g.topCursor = 1;
}

// The playing screen the main menu opens over, the counts of a new game set.
void drawGameScreen() {
    GameState& g = gameState;
    g.round = 0;
    g.columnCursorColor = 15;
    g.timeLeft = g.timeLimit;
    g.colorChangesLeft = g.colorChangesPerRound;
    g.score = 0;
    g.roundBaseScore = 0;
    g.menuChoice = 1;
    drawTitleStrip();
    drawPlayfield(g.colorChangesLeft, g.score, g.level);
}

// From the main menu's Start to the end of the game, recorded.
void playFromStart() {
    GameState& g = gameState;
    startRecording();
    noteTableForReplay();
    drawSelectionPanel(1);
    g.prevTopCursor = 1;
    flushKeys();
    takePauseRequest();  // one asked for at the menus does not pause the game to come
    do {
        playRound();
        finishRound();
    } while (!g.gameOver);
    clearBoardDisplay();
    drawSelectionPanel(0);
    finishRecording(g.timedOut ? GameEnding::Lost : GameEnding::Won);
}

void playOneGame() {
    drawGameScreen();
    flushKeys();
    do {
        showMainMenu(gameState.menuChoice);
    } while (gameState.menuChoice != 1);
    playFromStart();
}

// The screen mode, the palette and the sound switch of start-up.
void setUpScreenAndState() {
    selectGraphicsMode();
    setPaletteEntry(2, 28);
    setPaletteEntry(6, 52);
    setPaletteEntry(12, 39);
    setPaletteEntry(14, 54);
    gameState = GameState{};
    gameState.soundOn = 1;
}

}  // namespace

void startUp() {
    seedRandomFromClock();
    setUpScreenAndState();
    installErrorHandler(onRuntimeError);
    setUpFonts();
    loadHighScores();
    applyLevelSettings(kLevels[0]);  // Novice
    gameState.timeLimit = gameState.timeLeft;
    gameState.timedOut = 0;
}

void runGame() {
    startUp();
    showTitleScreen();
    for (;;) playOneGame();
}

void playRecordedGame(const Replay& replay) {
    setUpScreenAndState();
    installErrorHandler(onRuntimeError);
    setUpFonts();
    static const std::array<uint8_t, kReplayTableBytes> noTable{};
    useRecordedTable(replay.hasTable ? replay.table.data() : noTable.data());
    loadHighScores();
    applyLevelSettings(kLevels[replay.level - 1]);
    gameState.timeLimit = gameState.timeLeft;
    gameState.timedOut = 0;
    gameState.soundOn = replay.soundOn ? 1 : 0;
    symbolsOn = replay.symbolsOn ? 1 : 0;
    drawGameScreen();
    setRandomGeneratorState(replay.randomState);
    playFromStart();
}
