/*
 * Shifts roundStartTime by each pause's length: start 100, paused 130 to 150, becomes 120, so
 * elapsed stays 30.
 */
#include "model/pause_clock.h"

#include "model/game_state.h"
#include "platform/clock.h"

void pauseClock(int16_t flag) {
    GameState& g = gameState;
    if (flag == 1) {
        g.pauseStartTime = clockSeconds();
    } else if (flag == 0) {
        g.pauseEndTime = clockSeconds();
        g.roundStartTime = g.roundStartTime + (g.pauseEndTime - g.pauseStartTime);
    }
}
