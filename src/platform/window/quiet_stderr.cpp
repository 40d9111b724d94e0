/*
 * Points the standard error descriptor at /dev/null and back, which silences libraries in the
 * process too.
 */
#include "platform/window/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int muteStandardError() {
    // Text still buffered must leave before the descriptor changes.
    std::fflush(stderr);
    int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return -1;
    int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved >= 0) dup2(nowhere, STDERR_FILENO);
    close(nowhere);
    return saved;
}

void restoreStandardError(int saved) {
    if (saved < 0) return;
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
}
