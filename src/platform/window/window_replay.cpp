#include "platform/window/window_replay.h"

#include <cstdio>
#include <vector>

#include "game/replay_player.h"
#include "model/replay_recorder.h"
#include "platform/backend.h"
#include "platform/own_files.h"
#include "platform/png_writer.h"
#include "platform/program.h"
#include "platform/window/screenshot.h"
#include "platform/window/window_clock.h"
#include "platform/window/window_display.h"

namespace {

std::string lastKeyShotPath;

// The screen as the game takes the last key, before the key does anything.
void shootAtLastKey(size_t keysTaken) {
    if (keysTaken != watchedReplay().keys.size()) return;
    std::vector<uint8_t> png;
    const bool made = encodeRgbPng(kScreenshotWidth, kScreenshotHeight,
                                   screenAsSeen(theCanvas(), kScreenshotWidth, kScreenshotHeight), png);
    const OwnFileResult written = made ? writeNewFile(lastKeyShotPath, png) : OwnFileResult{};
    if (!made || written.problem != OwnFileProblem::None)
        std::fprintf(stderr, "zorbelkan: cannot write the last key's picture to %s: %s\n", lastKeyShotPath.c_str(),
                     made ? written.why.c_str() : "the picture could not be made");
}

void showTitle() { setWindowBaseTitle(replayTitle()); }

}  // namespace

bool watchingReplay() { return replayPlayerRunning(); }

void steerReplay(const SDL_KeyboardEvent& event) {
    const SDL_Keycode key = event.keysym.sym;
    if (key == SDLK_ESCAPE) {
        leaveReplay();
        endProgram();
    }
    if (key == SDLK_SPACE && !event.repeat) {
        setReplayPaused(!replayPaused(), realClockSeconds());
    } else if (key == SDLK_RIGHT || key == SDLK_PLUS || key == SDLK_KP_PLUS ||
               (key == SDLK_EQUALS && (event.keysym.mod & KMOD_SHIFT))) {  // + on many layouts
        replayFaster(realClockSeconds());
    } else if (key == SDLK_LEFT || key == SDLK_MINUS || key == SDLK_KP_MINUS) {
        replaySlower(realClockSeconds());
    }
    showTitle();
}

// A window manager taking the window in (openbox reparents it) has it lose
// the focus and look minimized for a moment after it first shows; that is
// no viewer's leaving, and the watching goes on. The moment counts from the
// window's showing, not the program's start, which a loaded machine may
// leave well behind.
constexpr double kWindowSettlesSeconds = 1.5;
double firstShownAt = -1;  // on the real clock; -1 before the window showed

void noteWindowShown() {
    if (firstShownAt < 0) firstShownAt = realClockSeconds();
}

void pauseReplay() {
    if (!watchingReplay() || replayEnded() || replayPaused()) return;
    if (firstShownAt < 0 || realClockSeconds() - firstShownAt < kWindowSettlesSeconds) return;
    setReplayPaused(true, realClockSeconds());
    showTitle();
}

void watchReplayInWindow(const Replay& replay, const std::string& lastKeyShot) {
    lastKeyShotPath = lastKeyShot;
    setKeyCountObserver(lastKeyShot.empty() ? nullptr : shootAtLastKey);
    startReplayPlayer(replay, realClockSeconds());
    showTitle();
    playReplayToEnd(replay);
    // The last screen stays until Esc or the window closes.
    showTitle();
    for (;;) backendWait(WaitKind::ForKey, 1);
}
