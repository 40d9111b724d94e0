#include "game/board.h"

// Not built yet.
void placeBlock() {}
void playCompletionJingle() {}
void clearBoardDisplay() {}
