/*
 * Flips soundOn between 0 and 1, any non-zero value counting as on.
 */
#include "model/sound_switch.h"

#include "model/game_state.h"

void toggleSound(int16_t flag) {
    if (flag != 0) gameState.soundOn = gameState.soundOn != 0 ? 0 : 1;
}
