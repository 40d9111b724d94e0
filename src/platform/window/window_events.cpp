// Waiting in the window: the game polls the keyboard and the clock in tight
// loops, and each poll that finds nothing lands here. The screen is shown if
// it changed, then the thread sleeps on the window's events in short slices,
// so an idle game costs next to no CPU yet answers a key at once.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <poll.h>

#include <SDL.h>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/window/frame_trace.h"
#include "platform/window/window_display.h"
#include "platform/window/window_keys.h"

namespace {

constexpr int kSliceMs = 10;

void doWindowKey(WindowKeyAction action) {
    if (action == WindowKeyAction::ToggleFullScreen) toggleFullScreen();
    if (action == WindowKeyAction::SaveScreenshot) {
        std::string name = saveScreenshot();
        if (name.empty()) std::fprintf(stderr, "Zorbelkan II: the screenshot could not be written\n");
        else std::printf("Screenshot saved as %s\n", name.c_str());
        std::fflush(stdout);
    }
}

void handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE: endProgram();
        case SDL_WINDOWEVENT_FOCUS_LOST: handleWindowFocusEvent(event); break;
        case SDL_WINDOWEVENT_MINIMIZED: handleWindowFocusEvent(event); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: redrawWindowLater(); break;
        default: break;
    }
}

void handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: endProgram();
        case SDL_KEYDOWN:
            traceKeyEvent();
            doWindowKey(handleKeyDown(event.key));
            break;
        case SDL_KEYUP: handleKeyUp(event.key); break;
        case SDL_TEXTINPUT: handleTextInput(event.text); break;
        case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
        default: break;
    }
}

// The events SDL has already fetched; fetching more is left to the wait.
void handleFetchedEvents() {
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handleEvent(event);
}

// Sleeps until the window has events or ms milliseconds have passed, then
// handles what came. On X the thread sleeps on the server connection itself,
// which costs a fraction of SDL's own wait, whose every wake-up reads the
// connection several times; the idle game wakes a hundred times a second.
void waitForEvents(int ms) {
    static const int descriptor = windowEventDescriptor();
    if (descriptor >= 0) {
        if (ms > 0 && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            pollfd connection{descriptor, POLLIN, 0};
            poll(&connection, 1, ms);
        }
        SDL_PumpEvents();
        handleFetchedEvents();
        return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms)) {
        handleEvent(event);
        handleFetchedEvents();
    }
}

// Showing the screen talks to the X server, which may hand over events on
// the way; they are fetched at once, as they would not wake the sleep.
void showScreenIfChanged() {
    if (presentAndTrace()) {
        SDL_PumpEvents();
        handleFetchedEvents();
    }
}

}  // namespace

void backendWait(WaitKind kind, double maxSeconds) {
    showScreenIfChanged();
    double deadline = backendElapsedSeconds() + std::max(0.0, maxSeconds);
    bool fetched = false;
    for (;;) {
        if (kind == WaitKind::ForKey && keyWaiting()) return;
        double left = deadline - backendElapsedSeconds();
        if (left <= 0 && fetched) return;
        // Round up to whole milliseconds: a wait of 0 ms would only poll.
        int ms = left <= 0 ? 0 : std::clamp(static_cast<int>(std::ceil(left * 1000.0)), 1, kSliceMs);
        waitForEvents(ms);
        fetched = true;
        showScreenIfChanged();
    }
}
