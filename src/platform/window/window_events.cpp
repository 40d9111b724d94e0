// Waiting in the window: the game polls the keyboard and the clock in tight
// loops, and each poll that finds nothing lands here. The screen is shown if
// it changed, then the thread sleeps on the window's events until the next
// moment anything can change: the end of a timed wait, the clock's next tick
// while the game watches the clock (a round's timer), the end of a message in
// the title. Waiting for a key at a menu it sleeps until a key comes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <SDL.h>

#include "game/replay_player.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/window/descriptor_waits.h"
#include "platform/window/frame_trace.h"
#include "platform/window/gamepads.h"
#include "platform/window/window_audio.h"
#include "platform/window/window_display.h"
#include "platform/window/window_clock.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_signals.h"
#include "platform/window/window_replay.h"

namespace {

void doWindowKey(WindowKeyAction action) {
    if (action == WindowKeyAction::ToggleFullScreen) toggleFullScreen();
    // What became of the picture shows in the window's title.
    if (action == WindowKeyAction::SaveScreenshot) saveScreenshot();
}

void handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE: endProgram();
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            // A replay's pauses are its own: the watching pauses instead.
            if (watchingReplay()) {
                releaseHeldKeys();
                pauseReplay();
            } else {
                handleWindowFocusEvent(event);
            }
            break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: windowMovedOrResized(); break;
        case SDL_WINDOWEVENT_SHOWN:
            noteWindowShown();
            redrawWindowLater();
            break;
        case SDL_WINDOWEVENT_EXPOSED: redrawWindowLater(); break;
        default: break;
    }
}

void handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: endProgram();
        case SDL_KEYDOWN:
            traceKeyEvent();
            // Watching a replay, the keys steer it, but for the window's own.
            if (watchingReplay()) {
                const WindowKeyAction action = windowKeyAction(event.key);
                if (action != WindowKeyAction::None) {
                    doWindowKey(action);
                } else {
                    steerReplay(event.key);
                }
                break;
            }
            doWindowKey(handleKeyDown(event.key));
            break;
        case SDL_KEYUP: handleKeyUp(event.key); break;
        case SDL_TEXTINPUT:
            if (!watchingReplay()) handleTextInput(event.text);
            break;
        case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
        default:
            if (!watchingReplay()) handleGamepadEvent(event, backendElapsedSeconds());
            break;
    }
}

// The events SDL has already fetched; fetching more is left to the wait.
// Gives whether there were any.
bool handleFetchedEvents() {
    SDL_Event event;
    bool any = false;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        handleEvent(event);
        any = true;
    }
    return any;
}

// Whether the last look at the server found nothing and nothing has talked
// to it since, and when that look was. A sleep that then runs out with the
// connection silent has nothing to fetch: the look is left out, but for one
// in a while, which also takes the signals SDL turns into a quit.
bool serverQuiet = false;
double lastLook = 0;
constexpr double kLookAtLeastEvery = 0.5;

bool pumpAndHandleEvents(double now) {
    SDL_PumpEvents();
    const bool any = handleFetchedEvents();
    serverQuiet = !any;
    lastLook = now;
    return any;
}

// Sleeps until the window has events or ms milliseconds have passed (ms < 0:
// until events come), then handles what came; gives whether anything did. On
// X the thread sleeps on the server connection itself, which costs a fraction
// of SDL's own wait, whose every wake-up reads the connection several times.
bool waitForEvents(int ms) {
    static const int descriptor = windowEventDescriptor();
    if (descriptor >= 0) {
        int ready = 1;
        if (ms != 0 && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            ready = waitOnDescriptors(descriptor, signalDescriptor(), gamepadWatchDescriptor(), ms);
        }
        sampleClock();
        if (handleSignals()) return true;
        const double now = backendElapsedSeconds();
        updateGamepads(now);
        if (ready == 0 && serverQuiet && now - lastLook < kLookAtLeastEvery) return handleFetchedEvents();
        return pumpAndHandleEvents(now);
    }
    updateGamepads(backendElapsedSeconds());
    SDL_Event event;
    const bool signalled = handleSignals();
    const bool came = SDL_WaitEventTimeout(&event, signalled ? 0 : ms);
    sampleClock();
    if (!came) return handleSignals() || signalled;
    handleEvent(event);
    handleFetchedEvents();
    return true;
}

// Showing the screen talks to the X server, which may hand over events on
// the way; they are fetched at once, as they would not wake the sleep.
bool showScreenIfChanged() {
    if (!presentAndTrace()) return false;
    return pumpAndHandleEvents(backendElapsedSeconds());
}

// Milliseconds from now until a moment on the elapsed clock, rounded up (a
// wait of 0 ms would only poll); -1 for no moment.
int millisecondsUntil(double moment, double now) {
    if (moment < 0) return -1;
    if (moment <= now) return 0;
    double left = moment - now;
    return static_cast<int>(std::min(std::ceil(left * 1000.0), 3600000.0));
}

}  // namespace

namespace {

// A wait while a replay plays moves its clock as the sim's does
// (game/replay_player.h). Each move waits for the replay's pace to get
// there, and the player's keys steer meanwhile.
void replayWait(WaitKind kind, double maxSeconds) {
    takeClockWatched();
    showScreenIfChanged();
    const int64_t next = nextReplayStop(kind == WaitKind::Timed, maxSeconds);
    silenceSoundWhenIdle();
    // The window's events are taken at every wait, also when the replay's
    // clock is behind its pace and does not sleep.
    waitForEvents(0);
    for (;;) {
        const double left = realSecondsUntilReplayMs(next, realClockSeconds());
        if (left == 0) break;
        waitForEvents(left < 0 ? -1 : static_cast<int>(std::min(std::ceil(left * 1000.0), 3600000.0)));
        showScreenIfChanged();
    }
    reachReplayStop(next);
}

}  // namespace

void backendWait(WaitKind kind, double maxSeconds) {
    if (replayPlayerRunning()) {
        replayWait(kind, maxSeconds);
        return;
    }
    // A game that read the clock since it last waited may change its screen
    // when the clock next ticks; one that did not waits only for keys.
    bool watchingClock = takeClockWatched();
    // No reading of this wait goes past where the sim's playback would stop
    // it: a window slow to wake lands there, and a key that came is taken there.
    const int64_t lastMs = clockReadingMs();
    const int64_t furthestMs = furthestWaitReadingMs(lastMs, kind, maxSeconds, watchingClock);
    boundClockReadings(furthestMs);
    sampleClock();
    // A replay's keys come in at their moments, and the game looks at once.
    bool eventsCame = showScreenIfChanged();
    if (kind == WaitKind::ForKey && (keyWaiting() || eventsCame)) return;
    double start = static_cast<double>(lastMs) / 1000.0;
    double end = kind == WaitKind::Timed ? start + std::max(0.0, maxSeconds)
                                         : (watchingClock ? nextClockTickAfter(start) : -1);
    silenceSoundWhenIdle();
    bool fetched = false;
    for (;;) {
        sampleClock();
        double now = backendElapsedSeconds();
        const bool atBound = furthestMs >= 0 && clockReadingMs() >= furthestMs;
        if (((end >= 0 && now >= end) || atBound) && fetched) return;
        double wake = end;
        double message = nextDisplayMoment();
        if (message >= 0 && (wake < 0 || message < wake)) wake = message;
        double pads = nextGamepadMoment(now);
        if (pads >= 0 && (wake < 0 || pads < wake)) wake = pads;
        double sound = nextSoundRestMoment(now);
        if (sound >= 0 && (wake < 0 || sound < wake)) wake = sound;
        // Behind the real clock (the window was slow), the wait's end has come already.
        bool came = waitForEvents(millisecondsUntil(wake, std::max(now, realClockSeconds())));
        silenceSoundWhenIdle();
        came = repeatGamepadDirections(backendElapsedSeconds()) || came;
        fetched = true;
        came = showScreenIfChanged() || came;
        // Any event may have given a key or asked for a pause: the game looks.
        if (kind == WaitKind::ForKey && came) return;
    }
}
