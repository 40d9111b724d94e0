#include "game/round_timer.h"

#include <cmath>

#include "model/game_state.h"
#include "platform/clock.h"
#include "playfield/panels.h"

// The seconds played are the clock minus the (pause-shifted) start, rounded
// down; the round is lost in the poll that reaches 0:00, which is still shown.
void updateRoundTimer() {
    GameState& g = gameState;
    const int16_t oldTimeLeft = g.timeLeft;
    const auto elapsed = static_cast<int32_t>(std::floor(clockSeconds() - g.roundStartTime));
    g.timeLeft = static_cast<int16_t>(g.timeLimit - elapsed);
    g.timedOut = g.timeLeft <= 0 ? 1 : 0;
    if (g.timeLeft >= 0 && g.timeLeft != oldTimeLeft) drawTimerPanel(0);
}
