#include "game/round.h"

#include "game/game_state.h"
#include "platform/keyboard.h"

// Not built yet: a round ends at once, lost on time.
void playRound() {
    ++gameState.round;
    gameState.timedOut = 1;
}

void flushKeys() {
    while (keyWaiting()) takeWaitingKey();
}

void toggleSound(int16_t flag) {
    if (flag != 0) gameState.soundOn = gameState.soundOn != 0 ? 0 : 1;
}
