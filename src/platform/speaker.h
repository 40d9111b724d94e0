// The PC speaker: tones one after another, and a short beep.
#pragma once

constexpr double kClockTicksPerSecond = 1193182.0 / 65536.0;

// A tone of hz for ticks clock ticks (1/18.2 s, fractions allowed), sounding
// after the tones asked for before it. The game goes on at once.
void playTone(double hz, double ticks);
void playBeep();
