// Windows gives the window no descriptor to sleep on (the wait is SDL's own)
// and SDL itself hears of game controllers coming and going.
#include "platform/window/descriptor_waits.h"

#include <windows.h>

int openDeviceWatch(const char*) { return -1; }

bool takeDeviceChanges(int) { return false; }

void closeDeviceWatch(int) {}

int waitOnDescriptors(int, int, int, int ms) {
    if (ms > 0) Sleep(static_cast<DWORD>(ms));
    return 0;
}
