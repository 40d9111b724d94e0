// Ending the program.
#pragma once
#include <string>

// Thrown by endProgram and caught by each backend's main, so that everything
// unwinds cleanly before the program stops. An end after a failure carries
// the exit status and one line for the terminal.
struct ProgramEnd {
    int status = 0;
    std::string message;
};

// Clears the screen and hands control back to the operating system.
[[noreturn]] void endProgram();

// Opens /dev/null on whichever of standard input, output and error is closed,
// so that no file or connection the program opens later gets one of those
// numbers and receives what is meant for them. The first thing each main does.
void ensureStandardDescriptors();

// The same after a failure the player has seen on an error screen: the
// program ends with status 1 and says why in one line.
[[noreturn]] void endProgramAfterFailure(const std::string& why);

// The file a failing step was working on, kept for that line; "" for none.
void noteFailingFile(const std::string& name);
const std::string& failingFile();
