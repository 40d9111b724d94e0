#include "playfield/legend.h"

// Not drawn yet.
void drawLegendItem(int16_t, int16_t) {}
void drawColumnCursor(int16_t, int16_t) {}
