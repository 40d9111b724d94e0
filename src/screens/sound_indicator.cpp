#include "screens/sound_indicator.h"

// Not drawn yet.
void drawTitleStrip() {}
void drawSoundIndicator() {}
