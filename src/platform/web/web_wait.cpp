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

#include "game/replay_player.h"
#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/speaker.h"
#include "platform/web/web_backend.h"

namespace {

// A sleep ends a little after the moment, never just before it.
constexpr double kPastTheTickMs = 1.0;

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

// A wait while a replay plays moves the replay's clock as the sim's does
// (game/replay_player.h), each move when the replay's pace gets there; the
// viewer's keys and buttons wake it to steer. Behind its pace (the browser
// busy, or a sleep longer than asked for) it catches up without sleeping,
// but hands the browser its thread at least every 50 ms to show the picture.
void replayWaitInPage(bool timed, double maxSeconds) {
    static double lastSleep = 0;
    showScreenIfChanged();
    takeClockReading();
    if (leavingReplay()) endProgram();
    if (replayEnded()) {
        sleepInPage(-1.0, 1);
        if (leavingReplay()) endProgram();
        return;
    }
    const int64_t next = nextReplayStop(timed, maxSeconds);
    for (;;) {
        const double left = realSecondsUntilReplayMs(next, webElapsedSeconds());
        if (left == 0 && webElapsedSeconds() - lastSleep < 0.05) break;
        sleepInPage(left < 0 ? -1.0 : left * 1000.0, 1);
        lastSleep = webElapsedSeconds();
        if (leavingReplay()) endProgram();
        showScreenIfChanged();
    }
    reachReplayStop(next);
}

void backendWait(WaitKind kind, double maxSeconds) {
    if (replayPlayerRunning()) {
        replayWaitInPage(kind == WaitKind::Timed, maxSeconds);
        return;
    }
    const bool watchesClock = takeClockReading();
    // One reading a wait, at its end, never past where the sim's playback of
    // this wait would stop: a key that came meanwhile is taken at it.
    const int64_t furthest = furthestWaitReadingMs(webReadingMs(), kind, maxSeconds, watchesClock);
    // The picture first: a store of the folder waits on the browser's storage.
    showScreenIfChanged();
    keepScoresInStorage();
    if (kind == WaitKind::ForKey && keyWaiting()) {
        sampleWebClock(furthest);
        return;
    }
    // A clock behind the real one (the browser was slow) sleeps not at all,
    // but hands the browser its thread for the keys that came.
    double ms = -1.0;
    if (furthest >= 0) ms = std::max(0.0, static_cast<double>(furthest) - webElapsedSeconds() * 1000.0) + kPastTheTickMs;
    sleepInPage(ms, kind == WaitKind::ForKey ? 1 : 0);
    sampleWebClock(furthest);
}
