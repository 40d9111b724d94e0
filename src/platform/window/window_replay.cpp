#include "platform/window/window_replay.h"

#include <string>
#include <vector>

#include "game/game_loop.h"
#include "model/replay_recorder.h"
#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/speaker.h"
#include "platform/window/window_clock.h"
#include "platform/window/window_display.h"

namespace {

const Replay* watched = nullptr;
std::vector<int64_t> moments;  // each key's moment on the elapsed clock
size_t nextKey = 0;
bool ended = false;
bool leaving = false;  // Esc or the window closed: the watching ends

constexpr double kSlowest = 1, kFastest = 16;

void showTitle() {
    std::string title = "Replay: ";
    if (!watched->result.name.empty()) title += watched->result.name + ", ";
    title += std::to_string(watched->result.score) + " points, ";
    title += std::to_string(static_cast<int>(replayClockSpeed())) + "x";
    if (ended) title += ", ended";
    else if (replayClockPaused()) title += ", paused";
    setWindowBaseTitle(title);
}

// The recorded game has just ended by Yes to the quit prompt.
bool recordedGameQuit() { return lastReplay().result.ending == GameEnding::Quit && !recordingGame(); }

}  // namespace

bool watchingReplay() { return watched != nullptr; }

int64_t nextReplayKeyMs() { return watched && nextKey < moments.size() ? moments[nextKey] : -1; }

void queueReplayKeysAt(int64_t ms) {
    while (nextKey < moments.size() && moments[nextKey] <= ms) queueKey(watched->keys[nextKey++].key);
}

void steerReplay(const SDL_KeyboardEvent& event) {
    const SDL_Keycode key = event.keysym.sym;
    if (key == SDLK_ESCAPE) {
        leaving = true;
        endProgram();
    }
    if (key == SDLK_SPACE && !event.repeat) {
        setReplayClockPaused(!replayClockPaused());
    } else if (key == SDLK_RIGHT || key == SDLK_PLUS || key == SDLK_KP_PLUS ||
               (key == SDLK_EQUALS && (event.keysym.mod & KMOD_SHIFT))) {  // + on many layouts
        if (replayClockSpeed() < kFastest) setReplayClockSpeed(replayClockSpeed() * 2);
    } else if (key == SDLK_LEFT || key == SDLK_MINUS || key == SDLK_KP_MINUS) {
        if (replayClockSpeed() > kSlowest) setReplayClockSpeed(replayClockSpeed() / 2);
    }
    showTitle();
}

void pauseReplay() {
    if (!watched || ended || replayClockPaused()) return;
    setReplayClockPaused(true);
    showTitle();
}

void watchReplayInWindow(const Replay& replay) {
    watched = &replay;
    moments.clear();
    int64_t moment = replay.startMs;
    for (const ReplayKey& key : replay.keys) moments.push_back(moment += key.afterMs);
    nextKey = 0;
    startReplayClock(replay.startMs, (replay.dayStartTicks + 0.5) / kClockTicksPerSecond, replay.date);
    setReplaySink(nullptr);  // watching writes nothing
    clearKeyBuffer();
    queueReplayKeysAt(replay.startMs);
    showTitle();
    try {
        playRecordedGame(replay);
    } catch (const ProgramEnd&) {
        // Yes to the quit prompt ended the recorded game, not the watching.
        if (leaving || !recordedGameQuit()) throw;
    }
    // The last screen stays until Esc or the window closes.
    ended = true;
    showTitle();
    for (;;) backendWait(WaitKind::ForKey, 1);
}
