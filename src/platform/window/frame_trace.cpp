#include "platform/window/frame_trace.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/screen.h"
#include "platform/window/window_display.h"

namespace {

bool tracing() {
    static const bool on = std::getenv("ZORBELKAN_TRACE_FRAMES") != nullptr;
    return on;
}

void trace(const char* what) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "zorbelkan-trace %s %lld.%09ld\n", what, static_cast<long long>(now.tv_sec), now.tv_nsec);
}

uint64_t tracedChanges = 0;

}  // namespace

void traceKeyEvent() {
    if (tracing()) trace("key");
}

bool presentAndTrace() {
    uint64_t changes = theCanvas().changes;
    // presentIfChanged shows every change of the screen at once: "present"
    // as it starts, "frame" once the picture has been handed to the display.
    bool fresh = tracing() && changes != tracedChanges;
    if (fresh) trace("present");
    bool presented = presentIfChanged();
    if (fresh) {
        tracedChanges = changes;
        trace("frame");
    }
    return presented;
}
