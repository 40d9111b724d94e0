#include "late_clock/late_clock_backend.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/keyboard.h"

namespace {

LateClockOptions options;
size_t nextKey = 0;
size_t sleeps = 0;
double realMs = 0;      // the machine's own clock, in milliseconds since start
int64_t readingMs = 0;  // the clock as the game reads it

// A key pressed by now comes into the game's keyboard, as its event does.
void takeKeysPressed() {
    while (nextKey < options.keys.size() && options.keys[nextKey].atMs <= realMs) queueKey(options.keys[nextKey++].key);
}

double nextKeyPressMs() { return nextKey < options.keys.size() ? options.keys[nextKey].atMs : -1; }

// Sleeps until moment (or a key's press with wakeForKey; -1: no moment) and
// wakes late, as a loaded machine does.
void sleepUntil(double moment, bool wakeForKey) {
    const double key = wakeForKey ? nextKeyPressMs() : -1;
    if (key >= 0 && (moment < 0 || key < moment)) moment = key;
    if (moment < 0) throw LateClockStalled{};
    const double late = options.lateMs.empty() || realMs < options.lateFromMs ? 0 : options.lateMs[sleeps++ % options.lateMs.size()];
    realMs = std::max(realMs, moment) + late;
    takeKeysPressed();
}

}  // namespace

void configureLateClock(const LateClockOptions& given) {
    options = given;
    nextKey = 0;
    sleeps = 0;
    realMs = 0;
    readingMs = 0;
}

double backendElapsedSeconds() { return static_cast<double>(readingMs) / 1000.0; }

double backendDayStartSeconds() { return options.dayStartSeconds; }

std::string backendToday() { return options.date; }

std::optional<uint32_t> backendSeedOverride() { return options.seed; }

// The browser's wait: one reading a wait, at its end, bounded as the replay's
// player bounds it; the sleep asked for ends a millisecond past the bound.
void backendWait(WaitKind kind, double maxSeconds) {
    const bool watchesClock = takeClockWatched();
    const int64_t furthest = furthestWaitReadingMs(readingMs, kind, maxSeconds, watchesClock);
    if (kind == WaitKind::ForKey && keyWaiting()) {
        readingMs = waitReadingMs(readingMs, static_cast<int64_t>(realMs), furthest);
        return;
    }
    sleepUntil(furthest >= 0 ? static_cast<double>(furthest) + 1 : -1, kind == WaitKind::ForKey);
    readingMs = waitReadingMs(readingMs, static_cast<int64_t>(realMs), furthest);
}

void backendPlayTone(double, double) {}

void backendPlayBeep() {}
