// Windows sends a console program no hang-up and never stops and continues
// it; what comes instead is the console's own close, a logoff or a shut-down,
// which end the game as a hang-up does, its window's place saved.
#include "platform/window/window_signals.h"

#include <windows.h>

#include <atomic>

#include "platform/program.h"

namespace {

std::atomic<bool> closing{false};

BOOL WINAPI onConsoleEvent(DWORD event) {
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        closing.store(true);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void watchSignals() { SetConsoleCtrlHandler(onConsoleEvent, TRUE); }

// The window's wait is SDL's own on Windows: no descriptor to wake.
int signalDescriptor() { return -1; }

bool handleSignals() {
    if (closing.exchange(false)) endProgram();
    return false;
}
