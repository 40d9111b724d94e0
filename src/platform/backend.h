// What each backend (window or headless) provides to the platform services.
// Only the platform layer includes this.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

enum class WaitKind { ForKey, Timed };

// Time since start-up on a monotonic clock, in seconds.
double backendElapsedSeconds();
// Seconds since midnight when the program started.
double backendDayStartSeconds();
// Today's date as mm-dd-yyyy.
std::string backendToday();
// The operating system's local date as mm-dd-yyyy, for the backends.
std::string localDateToday();
// The seed to use instead of the clock, if the backend was given one.
std::optional<uint32_t> backendSeedOverride();

// The game is waiting: for a key (the buffer was found empty) or for time to
// pass in a timed wait, at most maxSeconds. The backend fetches events, shows
// the screen if it changed and lets time pass.
void backendWait(WaitKind kind, double maxSeconds);

// For the backends' waits: whether the game read the clock since the last
// call (it watches the clock, so its screen may change at the next tick),
// and the moment on the elapsed clock at which the clock next ticks.
bool takeClockWatched();
double nextClockTickAfter(double elapsedSeconds);
// The first whole millisecond since start-up after ms at which the clock
// shows another tick (for readings up to 2^53 ms, whole in a double).
int64_t firstMsOfNextTick(int64_t ms);

// The reading a recording backend's wait gives the game, in whole
// milliseconds since start: the real clock's, but never past the moment a
// replay's player stops this wait at (game/replay_player.h), the clock's next
// tick when the game watches it and the end of a timed wait, so that a wait
// the machine overslept lands where the sim's playback does, and a clock
// behind the real one catches up a tick a wait. lastMs is the reading the
// game had; watchesClock whether it read the clock (any reading) since.
int64_t furthestWaitReadingMs(int64_t lastMs, WaitKind kind, double maxSeconds, bool watchesClock);  // -1: none
int64_t waitReadingMs(int64_t lastMs, int64_t realMs, int64_t furthestMs);

// A tone of hz for ticks clock ticks, after those already asked for.
void backendPlayTone(double hz, double ticks);
void backendPlayBeep();
