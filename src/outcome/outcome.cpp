#include "outcome/outcome.h"

#include "game/game_state.h"

// Not drawn yet.
void showRoundBanner(int16_t) {}
void showLoseBanner() {}
void showBonusScreen(int32_t& score, int16_t timeLeft) { score += gameState.bonusPerSecond * timeLeft; }
void showCongratulations() {}
