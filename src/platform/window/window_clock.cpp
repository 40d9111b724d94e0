// The clock and calendar of the window build: elapsed time on the monotonic
// clock, so a round that runs over midnight or a change of the system time
// does not disturb it; the time of day only once, at start. The time the
// process stood stopped (SIGSTOP to SIGCONT) does not count, as a machine
// halted and started again would not have counted it.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

#include "game/replay_player.h"
#include "platform/backend.h"
#include "platform/window/window_clock.h"

namespace {

struct StartMoment {
    std::chrono::steady_clock::time_point steady;
    double daySeconds;
};

StartMoment captureStart() {
    auto now = std::chrono::system_clock::now();
    std::time_t whole = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&whole, &local);
    double fraction = std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(whole)).count();
    double day = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
    return {std::chrono::steady_clock::now(), day};
}

const StartMoment& startMoment() {
    static const StartMoment moment = captureStart();
    return moment;
}

double sinceStart(std::chrono::steady_clock::time_point moment) {
    return std::chrono::duration<double>(moment - startMoment().steady).count();
}

// The steady clock's count when the process was last continued, -1 once taken.
std::atomic<std::chrono::steady_clock::rep> continuedAt{-1};
static_assert(std::atomic<std::chrono::steady_clock::rep>::is_always_lock_free);
double heldBack = 0;     // seconds left out: the stops so far
double lastReading = 0;  // the clock's last reading, before any stop not yet taken

// Seconds since start, less the time the process stood stopped.
double realElapsed() {
    takeClockContinued();
    lastReading = sinceStart(std::chrono::steady_clock::now()) - heldBack;
    return lastReading;
}

// The clock as the game reads it: taken at each wait, in whole milliseconds,
// as the sim counts, so that what the game does depends on the moments of
// its waits alone, and a replay recorded here meets the same readings when
// the sim plays it.
int64_t sampledMs = 0;
int64_t furthestReadingMs = -1;

}  // namespace

void startClock() { startMoment(); }

void noteClockContinued() { continuedAt.store(std::chrono::steady_clock::now().time_since_epoch().count()); }

void takeClockContinued() {
    const auto at = continuedAt.exchange(-1);
    if (at < 0) return;
    using Steady = std::chrono::steady_clock;
    const double continuedReading = sinceStart(Steady::time_point(Steady::duration(at))) - heldBack;
    if (continuedReading > lastReading) heldBack += continuedReading - lastReading;
}

void sampleClock() {
    if (replayPlayerRunning()) return;
    const auto realMs = static_cast<int64_t>(std::floor(realElapsed() * 1000.0));
    sampledMs = waitReadingMs(sampledMs, realMs, furthestReadingMs);
}

void boundClockReadings(int64_t furthestMs) { furthestReadingMs = furthestMs; }

int64_t clockReadingMs() { return sampledMs; }

double realClockSeconds() { return realElapsed(); }

double backendElapsedSeconds() {
    return replayPlayerRunning() ? static_cast<double>(replayClockMs()) / 1000.0 : static_cast<double>(sampledMs) / 1000.0;
}

double backendDayStartSeconds() { return replayPlayerRunning() ? replayDayStartSeconds() : startMoment().daySeconds; }

std::string backendToday() { return replayPlayerRunning() ? replayDate() : localDateToday(); }

std::optional<uint32_t> backendSeedOverride() { return std::nullopt; }
