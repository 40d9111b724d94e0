#include "playfield/playfield.h"

// Not drawn yet.
void drawPlayfield(int16_t, int32_t, Level) {}
void drawSelectionPanel(int16_t) {}
