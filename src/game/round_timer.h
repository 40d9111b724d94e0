// The round timer, the pause bookkeeping and timed waits.
#pragma once
#include <cstdint>

void updateRoundTimer();
// 1 marks the start of a pause, 0 its end.
void pauseClock(int16_t flag);
// Returns when that much clock time has passed; reads no keys.
void waitSeconds(float seconds);
