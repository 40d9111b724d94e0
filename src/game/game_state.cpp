/*
 * Defines the single game state, board and candidate box shared program-wide.
 */
#include "game/game_state.h"

GameState gameState;
Board board;
TopSelectionBox topBox;
