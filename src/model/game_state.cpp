/*
 * Defines the shared game records and copies a level's settings into gameState, leaving timeLimit,
 * score and round as they were.
 */
#include "model/game_state.h"

GameState gameState;
Board board;
TopSelectionBox topBox;

void applyLevelSettings(const LevelSettings& settings) {
    gameState.level = settings.level;
    gameState.timeLeft = settings.timeLimit;
    gameState.colorChangesPerRound = settings.colorChangesPerRound;
    gameState.pointsPerBlock = settings.pointsPerBlock;
    gameState.bonusPerSecond = settings.bonusPerSecond;
}
