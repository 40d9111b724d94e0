// The six status panels of the bottom panel. withFrame 1 draws the frame too.
#pragma once
#include <cstdint>

#include "model/game_state.h"

void drawTimerPanel(int16_t withFrame);
void drawRoundPanel(int16_t withFrame);
void drawLevelPanel(int16_t withFrame, Level level);
void drawColorsPanel(int16_t withFrame, int16_t count);
void drawScorePanel(int16_t withFrame, int32_t score);
void drawPercentPanel(int16_t withFrame, int16_t blocks);
