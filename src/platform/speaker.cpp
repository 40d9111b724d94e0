/*
 * Hands tones and beeps to the backend, dropping tones without length.
 */
#include "platform/speaker.h"

#include "platform/backend.h"

void playTone(double hz, double ticks) {
    if (ticks <= 0) return;
    backendPlayTone(hz, ticks);
}

void playBeep() { backendPlayBeep(); }
