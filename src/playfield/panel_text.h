// The value texts of the status panels.
#pragma once
#include <cstdint>
#include <string>

#include "model/game_state.h"

// m:ss, the seconds with a leading 0 below 10.
std::string timerText(int16_t seconds);
// Right-aligned in 3 characters with leading blanks.
std::string rightAligned3(int value);
// Leading zeros to five places.
std::string scoreText(int32_t score);
// Whole per cent of the 80 cells, rounded down.
int16_t percentFull(int16_t blocks);
// pct right-aligned in 3, then "%".
std::string percentText(int16_t blocks);
// Length of the bar for pct: 70 x pct / 100 rounded down.
int16_t percentBarLength(int16_t pct);
// The 12-character name of the level panel; blanks for anything else.
std::string levelName(Level level);
