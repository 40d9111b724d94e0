// The function-key legend and the column cursors.
#pragma once
#include <cstdint>

// Items 1 F1, 2 F2, 3 F3, 4 ESC; pressed 1 or 0.
void drawLegendItem(int16_t pressed, int16_t item);
void drawColumnCursor(int16_t column, int16_t color);
