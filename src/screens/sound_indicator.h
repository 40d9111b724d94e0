// The title strip across the top and its sound indicator.
#pragma once

void drawTitleStrip();
void drawSoundIndicator();
