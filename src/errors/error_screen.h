// The one handler every failure goes to, and its message boxes.
#pragma once
#include <cstdint>

// Shows the box for the number; returns to have the failed step run again
// (70 and 71 after a key other than Esc), otherwise ends the program.
void onRuntimeError(int16_t errorNumber);
void showErrorScreen(int16_t errorNumber);
