// The pause bookkeeping: a pause moves the round's start by its length.
#pragma once
#include <cstdint>

// 1 marks the start of a pause, 0 its end.
void pauseClock(int16_t flag);
