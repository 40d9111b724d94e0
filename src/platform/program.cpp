#include "platform/program.h"

#include "platform/screen.h"

namespace {
std::string fileInTrouble;
}

void endProgram() {
    clearScreen();
    throw ProgramEnd{};
}

void endProgramAfterFailure(const std::string& why) {
    clearScreen();
    throw ProgramEnd{1, why};
}

void noteFailingFile(const std::string& name) { fileInTrouble = name; }

const std::string& failingFile() { return fileInTrouble; }
