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
double sampled = 0;

struct ReplayClock {
    bool running = false;
    double speed = 1;
    bool paused = false;
    double baseReal = 0;    // real elapsed seconds at the last change of pace
    int64_t baseClock = 0;  // the clock then
    int64_t clock = 0;      // the game's clock now, in milliseconds
    double dayStart = 0;
    std::string date;
};
ReplayClock replay;

void rebase() {
    replay.baseClock = replay.clock;
    replay.baseReal = realElapsed();
}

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
    if (!replay.running) sampled = std::floor(realElapsed() * 1000.0) / 1000.0;
}

double backendElapsedSeconds() { return replay.running ? static_cast<double>(replay.clock) / 1000.0 : sampled; }

double backendDayStartSeconds() { return replay.running ? replay.dayStart : startMoment().daySeconds; }

void startReplayClock(int64_t startMs, double dayStartSeconds, const std::string& date) {
    replay = ReplayClock{};
    replay.running = true;
    replay.dayStart = dayStartSeconds;
    replay.date = date;
    replay.clock = startMs;
    rebase();
}

bool replayClockRunning() { return replay.running; }

int64_t replayClockMs() { return replay.clock; }

void setReplayClockMs(int64_t ms) { replay.clock = ms; }

double realSecondsUntilReplayMs(int64_t ms) {
    if (replay.paused) return -1;
    const double reachedAt = replay.baseReal + static_cast<double>(ms - replay.baseClock) / 1000.0 / replay.speed;
    return std::max(0.0, reachedAt - realElapsed());
}

void setReplayClockSpeed(double speed) {
    rebase();
    replay.speed = speed;
}

double replayClockSpeed() { return replay.speed; }

void setReplayClockPaused(bool paused) {
    rebase();
    replay.paused = paused;
}

bool replayClockPaused() { return replay.paused; }

std::string backendToday() { return replay.running ? replay.date : localDateToday(); }

std::optional<uint32_t> backendSeedOverride() { return std::nullopt; }
