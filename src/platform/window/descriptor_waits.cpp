#include "platform/window/descriptor_waits.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

int openDeviceWatch(const char* folder) {
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch >= 0 && inotify_add_watch(watch, folder, IN_CREATE | IN_DELETE | IN_ATTRIB) < 0) {
        close(watch);
        watch = -1;
    }
    return watch;
}

bool takeDeviceChanges(int watch) {
    alignas(inotify_event) char changes[4096];
    bool changed = false;
    while (read(watch, changes, sizeof changes) > 0) changed = true;
    return changed;
}

void closeDeviceWatch(int watch) {
    if (watch >= 0) close(watch);
}

int waitOnDescriptors(int display, int watch, int ms) {
    pollfd sources[2] = {{display, POLLIN, 0}, {watch, POLLIN, 0}};
    return poll(sources, watch >= 0 ? 2 : 1, ms);
}
