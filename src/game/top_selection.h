// The three candidates of the top selection box.
#pragma once
#include <cstdint>

void drawTopSelectionBox();
void moveTopHighlight(int16_t fromSlot, int16_t toSlot, int16_t round);
