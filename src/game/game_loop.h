// The program: start-up once, then one game after another.
#pragma once

#include "model/replay_file.h"

// Does not return; the program ends through endProgram.
[[noreturn]] void runGame();
// The start-up steps before the title screen, on their own for the tests.
void startUp();
// Plays a recorded game from its Start to its end with the game's own
// screens, tones and timings, the keys coming from the backend as recorded
// (the backend has set the clock to the replay's). Reads and writes no file
// but the font; returns when the game is over (Esc, Yes ends the program).
void playRecordedGame(const Replay& replay);
