#include "errors/error_screen.h"

#include "platform/program.h"

// No box yet: every failure ends the program.
void onRuntimeError(int16_t errorNumber) { showErrorScreen(errorNumber); }
void showErrorScreen(int16_t) { endProgram(); }
