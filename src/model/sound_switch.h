// The sound switch: whether the game plays its tones.
#pragma once
#include <cstdint>

// Flips soundOn when flag is non-zero.
void toggleSound(int16_t flag);
