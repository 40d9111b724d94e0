// Waiting in the browser. The game polls the keyboard and the clock in tight
// loops, and each poll that finds nothing lands here; the page's thread is
// handed back to the browser until something can change what the game does.
// The game's code runs on between its own reads of keys, clock and calendar
// alone, so a poll that read no clock and found no key will do the same
// again until a key (or a pause request) comes: such a wait sleeps until an
// event, and an idle menu costs nothing at all. A poll that read the clock
// sleeps until the clock's next tick, the first moment its reading changes.
#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/web/web_backend.h"

namespace {

// A sleep ends a little after the tick, never just before it.
constexpr double kPastTheTickMs = 1.0;

double msToNextTick() {
    double elapsed = webElapsedSeconds();
    double next = (std::floor(elapsed * kClockTicksPerSecond) + 1.0) / kClockTicksPerSecond;
    return (next - elapsed) * 1000.0 + kPastTheTickMs;
}

}  // namespace

// Hands the thread to the browser for ms milliseconds (forever when ms < 0),
// or until wakeWaitingGame when untilEvent is set.
EM_ASYNC_JS(void, sleepInPage, (double ms, int untilEvent), {
    await new Promise(function(resolve) {
        var timer = 0;
        function wake() {
            clearTimeout(timer);
            if (zorbelkanPage.wake === wake) zorbelkanPage.wake = null;
            resolve();
        }
        if (ms >= 0) timer = setTimeout(wake, Math.ceil(ms));
        if (untilEvent) zorbelkanPage.wake = wake;
    });
});

EM_JS(void, wakeInPage, (), {
    if (zorbelkanPage.wake) zorbelkanPage.wake();
});

void wakeWaitingGame() { wakeInPage(); }

void backendWait(WaitKind kind, double maxSeconds) {
    keepScoresInStorage();
    showScreenIfChanged();
    bool watchesClock = takeClockReading();
    if (kind == WaitKind::ForKey) {
        if (keyWaiting()) return;
        sleepInPage(watchesClock ? msToNextTick() : -1.0, 1);
        return;
    }
    double ms = msToNextTick();
    if (!watchesClock) ms = std::min(ms, std::max(0.0, maxSeconds) * 1000.0);
    sleepInPage(ms, 0);
}
