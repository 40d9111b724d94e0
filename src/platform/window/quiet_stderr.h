// The sound libraries under SDL write their own complaints to standard error
// when there is no sound card (ALSA a dozen lines of them); while the device
// is looked for they go nowhere, and the game says what matters in one line.
#pragma once

// Gives the real standard error's copy, or -1 when it stayed as it was.
int muteStandardError();
void restoreStandardError(int saved);
