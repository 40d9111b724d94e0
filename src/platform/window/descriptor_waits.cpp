/*
 * Wraps inotify and poll so that a change in a folder ends a sleep; the watch stays readable until
 * takeDeviceChanges drains it.
 */
#include "platform/window/descriptor_waits.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

int openDeviceWatch(const char* folder) {
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // IN_ATTRIB also reports a node whose permissions change after its creation.
    if (watch >= 0 && inotify_add_watch(watch, folder, IN_CREATE | IN_DELETE | IN_ATTRIB) < 0) {
        close(watch);
        watch = -1;
    }
    return watch;
}

bool takeDeviceChanges(int watch) {
    alignas(inotify_event) char changes[4096];
    // The watch is non-blocking: once emptied, read gives -1 and the loop ends.
    bool changed = false;
    while (read(watch, changes, sizeof changes) > 0) changed = true;
    return changed;
}

void closeDeviceWatch(int watch) {
    if (watch >= 0) close(watch);
}

int waitOnDescriptors(int display, int signals, int watch, int ms) {
    // poll passes over a descriptor of -1.
    pollfd sources[3] = {{display, POLLIN, 0}, {signals, POLLIN, 0}, {watch, POLLIN, 0}};
    return poll(sources, 3, ms);
}
