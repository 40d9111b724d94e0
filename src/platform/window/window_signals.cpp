#include "platform/window/window_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/window/window_clock.h"
#include "platform/window/window_replay.h"

namespace {

// The handlers only note what came and wake the wait through the pipe; the
// main thread acts, whichever thread the signal landed on.
int wakeRead = -1, wakeWrite = -1;
std::atomic<bool> hungUp{false};
std::atomic<bool> continued{false};

void onSignal(int sig) {
    const int saved = errno;
    if (sig == SIGHUP) hungUp.store(true);
    if (sig == SIGCONT) {
        noteClockContinued();
        continued.store(true);
    }
    if (wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] ssize_t written = ::write(wakeWrite, &byte, 1);
    }
    errno = saved;
}

}  // namespace

void watchSignals() {
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
        wakeRead = ends[0];
        wakeWrite = ends[1];
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGCONT, &action, nullptr);
    // A hang-up ignored by whoever started the game (nohup) stays ignored.
    struct sigaction before = {};
    sigaction(SIGHUP, nullptr, &before);
    if (before.sa_handler != SIG_IGN) sigaction(SIGHUP, &action, nullptr);
}

int signalDescriptor() { return wakeRead; }

bool handleSignals() {
    if (!hungUp.load() && !continued.load()) return false;  // the common case costs no call
    char drained[64];
    while (wakeRead >= 0 && ::read(wakeRead, drained, sizeof drained) > 0) {
    }
    bool any = false;
    if (continued.exchange(false)) {
        takeClockContinued();  // the time stopped does not count
        // A replay's pauses are its own: the watching pauses instead.
        if (watchingReplay())
            pauseReplay();
        else
            requestPause();
        any = true;
    }
    if (hungUp.exchange(false)) endProgram();
    return any;
}
