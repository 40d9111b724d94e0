#include "platform/program.h"

#include "platform/screen.h"

void endProgram() {
    clearScreen();
    throw ProgramEnd{};
}
