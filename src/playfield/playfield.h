// The playing screen: column cursors, bottom panel, the top selection box panel.
#pragma once
#include <cstdint>

#include "model/game_state.h"

void drawPlayfield(int16_t colorChangesLeft, int32_t score, Level level);
// Mode 1 draws the panel, 0 blacks it out, -1 empties its inside.
void drawSelectionPanel(int16_t mode);
