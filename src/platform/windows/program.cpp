#include "platform/program.h"

#include <fcntl.h>
#include <io.h>

#include "platform/screen.h"

namespace {
std::string fileInTrouble;
}

void endProgram() {
    clearScreen();
    throw ProgramEnd{};
}

void ensureStandardDescriptors() {
    // A program started without a console or with a handle closed has no
    // valid handle behind 0, 1 or 2: NUL takes the number, as on POSIX
    // /dev/null does, so that no file opened later receives what is meant for them.
    for (int fd = 0; fd <= 2; ++fd) {
        if (_get_osfhandle(fd) != -1) continue;
        (void)_open("NUL", _O_RDWR | _O_BINARY);
    }
}

void endProgramAfterFailure(const std::string& why) {
    clearScreen();
    throw ProgramEnd{1, why};
}

void noteFailingFile(const std::string& name) { fileInTrouble = name; }

const std::string& failingFile() { return fileInTrouble; }
