// Ending the program.
#pragma once

// Thrown by endProgram and caught by each backend's main, so that everything
// unwinds cleanly before the program stops.
struct ProgramEnd {};

// Clears the screen and hands control back to the operating system.
[[noreturn]] void endProgram();
