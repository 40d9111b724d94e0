// The title strip across the top and its sound indicator.
#pragma once

void drawTitleStrip();
// Replaces "On" or "Off" at the right end of the strip by the word for soundOn.
void drawSoundIndicator();
// What F10 does wherever it switches the sound: flip the switch, show the new word.
void switchSoundByKey();
