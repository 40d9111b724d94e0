// The three candidates of the top selection box.
#pragma once
#include <cstdint>

void drawTopSelectionBox();
// Paints the three candidates again as they stand, symbols as the switch says.
void repaintTopSelectionBox();
void moveTopHighlight(int16_t fromSlot, int16_t toSlot, int16_t round);
