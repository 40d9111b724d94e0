// One round: set-up, the key loop and the tones.
#pragma once
#include <cstdint>

// Sets a round up and plays it until the time is up or 80 blocks stand.
void playRound();
// Reads keys until none is waiting and throws them away.
void flushKeys();
// Flips soundOn when flag is non-zero.
void toggleSound(int16_t flag);
