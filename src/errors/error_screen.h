// The one handler every failure goes to, and its message boxes.
#pragma once
#include <cstdint>
#include <string>

// Shows the box for the number; returns to have the failed step run again
// (70 and 71 after a key other than Esc), otherwise ends the program.
void onRuntimeError(int16_t errorNumber);
void showErrorScreen(int16_t errorNumber);

// The line for the terminal when a failure ends the program: the file (none
// when empty), the folder and the reason, as
// "zorbelkan: zobl.fnt in /home/ann/.local/share/zorbelkan: file not found (error 53)".
std::string failureLine(int16_t errorNumber, const std::string& file, const std::string& folder);
