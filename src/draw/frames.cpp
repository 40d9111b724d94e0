#include "draw/frames.h"

// Not drawn yet.
void drawBevelFrame(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void drawRaisedBox(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void drawGroovedFrame(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
