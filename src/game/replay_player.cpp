/*
 * Feeds a recorded game its keys on a clock that jumps from stop to stop instead of running with
 * real time. For each wait, nextReplayStop picks the moment, realSecondsUntilReplayMs tells how
 * long to sleep for it, and reachReplayStop moves the clock there and delivers the keys due. All
 * of this works on one shared Player, which startReplayPlayer must fill first. Speed and pause
 * alter only the real time between stops, not the stops themselves.
 */
#include "game/replay_player.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/game_loop.h"
#include "model/replay_recorder.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/speaker.h"

namespace {

// The replay is pointed to, not copied: the caller's object has to outlive the playing. Assigning
// a fresh Player resets every field at once.
struct Player {
    bool running = false;
    const Replay* replay = nullptr;
    std::vector<int64_t> moments;  // each key's moment on the replay's clock
    size_t nextKey = 0;
    int64_t clock = 0;  // the game's clock now, in milliseconds
    double dayStart = 0;
    double speed = 1;
    bool paused = false;
    bool ended = false;
    bool leaving = false;
    double baseReal = 0;    // the real time at the last change of pace
    int64_t baseClock = 0;  // the clock then
};
Player player;

// Has to run before speed or paused changes, so that the new pace counts from here only. After a
// switch to 2x at clock 10000, the stop at 12000 is due 1 real second later.
void rebase(double realNow) {
    player.baseClock = player.clock;
    player.baseReal = realNow;
}

// The -1 after the last key fails both key tests in nextReplayStop, leaving ticks and timed waits
// to set the stops.
int64_t nextKeyMs() { return player.nextKey < player.moments.size() ? player.moments[player.nextKey] : -1; }

// The first millisecond after ms at which the game's clock shows another tick.
int64_t nextTickMs(int64_t ms) {
    auto ticksAt = [](int64_t at) { return wholeTicksIn(static_cast<double>(at) / 1000.0); };
    const double tick = ticksAt(ms);
    // Tries each millisecond with wholeTicksIn itself, so no separately rounded tick length can
    // disagree with it.
    int64_t next = ms + 1;
    while (ticksAt(next) <= tick) ++next;
    return next;
}

// The recorded game has just ended by Yes to the quit prompt.
bool recordedGameQuit() { return lastReplay().result.ending == GameEnding::Quit && !recordingGame(); }

}  // namespace

void startReplayPlayer(const Replay& replay, double realNow) {
    player = Player{};
    player.running = true;
    player.replay = &replay;
    int64_t moment = replay.startMs;
    // Gaps become absolute moments: a start at 1000 with gaps 300, 0 and 200 gives 1300, 1300 and
    // 1500.
    for (const ReplayKey& key : replay.keys) player.moments.push_back(moment += key.afterMs);
    // The middle of the recorded tick, so that the clock counts the same ticks.
    player.dayStart = (static_cast<double>(replay.dayStartTicks) + 0.5) / kClockTicksPerSecond;
    player.clock = replay.startMs;
    rebase(realNow);
    // Emptied before the first stop is reached; the other way round, keys recorded for the start
    // moment would be lost.
    clearKeyBuffer();
    reachReplayStop(replay.startMs);
}

void stopReplayPlayer() { player = Player{}; }

bool replayPlayerRunning() { return player.running; }

const Replay& watchedReplay() { return *player.replay; }

int64_t replayClockMs() { return player.clock; }

double replayDayStartSeconds() { return player.dayStart; }

const std::string& replayDate() { return player.replay->date; }

// The result is at least one millisecond ahead, so even a wait of zero length moves the clock. At
// 1000, with a key at 1040 and the next tick at 1055, the stop is 1039; the call from there
// returns 1040.
int64_t nextReplayStop(bool timed, double maxSeconds) {
    const int64_t now = player.clock;
    const int64_t key = nextKeyMs();
    if (key == now + 1) return key;
    int64_t next = nextTickMs(now);
    if (key > now + 1) next = std::min(next, key - 1);
    if (timed) {
        const auto endsIn = static_cast<int64_t>(std::ceil(maxSeconds * 1000.0));
        next = std::min(next, now + std::max<int64_t>(1, endsIn));
    }
    return std::max(next, now + 1);
}

void reachReplayStop(int64_t ms) {
    player.clock = ms;
    // Several keys may share a moment, and all those due go in, in recorded order.
    while (player.nextKey < player.moments.size() && player.moments[player.nextKey] <= ms)
        playRecordedKey(player.replay->keys[player.nextKey++].key);
}

void playRecordedKey(const KeyPress& key) {
    if (isPlatformPauseMark(key))
        requestPause();
    else
        queueKey(key);
}

double realSecondsUntilReplayMs(int64_t ms, double realNow) {
    if (player.paused) return -1;
    const double reachedAt = player.baseReal + static_cast<double>(ms - player.baseClock) / 1000.0 / player.speed;
    return std::max(0.0, reachedAt - realNow);
}

double replaySpeed() { return player.speed; }

bool replayPaused() { return player.paused; }

void setReplayPaused(bool paused, double realNow) {
    // Done on pausing and on resuming alike, so the real time spent paused does not count towards
    // the next stop.
    rebase(realNow);
    player.paused = paused;
}

void replayFaster(double realNow) {
    rebase(realNow);
    player.speed = std::min(kReplayFastest, player.speed * 2);
}

void replaySlower(double realNow) {
    rebase(realNow);
    player.speed = std::max(kReplaySlowest, player.speed / 2);
}

double tonePlaysSeconds(double seconds) { return player.running ? seconds / player.speed : seconds; }

void noteReplayEnded() { player.ended = true; }

void leaveReplay() { player.leaving = true; }

bool leavingReplay() { return player.leaving; }

bool replayEnded() { return player.ended; }

std::string replayTitle() {
    if (!player.replay) return "";
    const ReplayResult& result = player.replay->result;
    std::string title = "Replay: ";
    if (!result.name.empty()) title += result.name + ", ";
    title += std::to_string(result.score) + " points, ";
    // The cast loses nothing: doubling and halving between 1 and 16 give whole speeds.
    title += std::to_string(static_cast<int>(player.speed)) + "x";
    if (player.ended) title += ", ended";
    else if (player.paused) title += ", paused";
    return title;
}

void playReplayToEnd(const Replay& replay) {
    setReplaySink(nullptr);  // watching writes nothing
    // The replayed game is itself recorded, and askToQuit finishes that recording as Quit before
    // it ends the program; that is how recordedGameQuit tells this end from others, which are
    // thrown on and skip noteReplayEnded.
    try {
        playRecordedGame(replay);
    } catch (const ProgramEnd&) {
        // Yes to the quit prompt ended the recorded game, not the watching.
        if (player.leaving || !recordedGameQuit()) throw;
    }
    noteReplayEnded();
}
