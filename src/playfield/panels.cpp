#include "playfield/panels.h"

// Not drawn yet.
void drawTimerPanel(int16_t) {}
void drawRoundPanel(int16_t) {}
void drawLevelPanel(int16_t, Level) {}
void drawColorsPanel(int16_t, int16_t) {}
void drawScorePanel(int16_t, int32_t) {}
void drawPercentPanel(int16_t, int16_t) {}
