// Ending the program.
#pragma once

// Thrown by endProgram and caught by each backend's main, so that everything
// unwinds cleanly before the program stops.
struct ProgramEnd {};

// Clears the screen and hands control back to the operating system.
[[noreturn]] void endProgram();

// Opens /dev/null on whichever of standard input, output and error is closed,
// so that no file or connection the program opens later gets one of those
// numbers and receives what is meant for them. The first thing each main does.
void ensureStandardDescriptors();
