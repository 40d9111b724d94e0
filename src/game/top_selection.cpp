#include "game/top_selection.h"

// Not built yet.
void drawTopSelectionBox() {}
void moveTopHighlight(int16_t, int16_t, int16_t) {}
