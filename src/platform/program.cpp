#include "platform/program.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/screen.h"

namespace {
std::string fileInTrouble;
}

void endProgram() {
    clearScreen();
    throw ProgramEnd{};
}

void ensureStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // An open takes the lowest free number: this one, as those below are open by now.
        (void)::open("/dev/null", O_RDWR);
    }
}

void endProgramAfterFailure(const std::string& why) {
    clearScreen();
    throw ProgramEnd{1, why};
}

void noteFailingFile(const std::string& name) { fileInTrouble = name; }

const std::string& failingFile() { return fileInTrouble; }
