#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/backend.h"
#include "platform/speaker.h"

namespace {

// A 32-bit linear congruential generator; its top 24 bits make the fraction.
uint32_t randomState = 1;
bool clockWatched = false;

}  // namespace

float clockSeconds() {
    clockWatched = true;
    // Count whole ticks from midnight: the start of day plus the ticks gone by
    // on the monotonic clock. The value never wraps.
    double startTicks = std::floor(backendDayStartSeconds() * kClockTicksPerSecond);
    double elapsedTicks = wholeTicksIn(backendElapsedSeconds());
    return static_cast<float>((startTicks + elapsedTicks) / kClockTicksPerSecond);
}

double wholeTicksIn(double elapsedSeconds) { return std::floor(elapsedSeconds * kClockTicksPerSecond); }

std::string todayDate() { return backendToday(); }

bool takeClockWatched() {
    bool watched = clockWatched;
    clockWatched = false;
    return watched;
}

double nextClockTickAfter(double elapsedSeconds) {
    return (std::floor(elapsedSeconds * kClockTicksPerSecond) + 1) / kClockTicksPerSecond;
}

int64_t firstMsOfNextTick(int64_t ms) {
    const double tick = wholeTicksIn(static_cast<double>(ms) / 1000.0);
    // The next tick's moment in whole milliseconds. The rounding of ms / 1000
    // may put the clock's own change of reading a millisecond either side of
    // it (more, far from the start, where a double holds fewer fractions of a
    // millisecond): the reading as the player counts it decides.
    auto next = static_cast<int64_t>(std::ceil(nextClockTickAfter(static_cast<double>(ms) / 1000.0) * 1000.0));
    while (next > ms + 1 && wholeTicksIn(static_cast<double>(next - 1) / 1000.0) > tick) --next;
    while (next <= ms || wholeTicksIn(static_cast<double>(next) / 1000.0) <= tick) ++next;
    return next;
}

int64_t furthestWaitReadingMs(int64_t lastMs, WaitKind kind, double maxSeconds, bool watchesClock) {
    int64_t furthest = watchesClock ? firstMsOfNextTick(lastMs) : -1;
    if (kind == WaitKind::Timed) {
        const int64_t ends = lastMs + std::max<int64_t>(1, static_cast<int64_t>(std::ceil(std::max(0.0, maxSeconds) * 1000.0)));
        furthest = furthest < 0 ? ends : std::min(furthest, ends);
    }
    return furthest;
}

int64_t waitReadingMs(int64_t lastMs, int64_t realMs, int64_t furthestMs) {
    const int64_t reading = furthestMs < 0 ? realMs : std::min(realMs, furthestMs);
    return std::max(lastMs, reading);
}

void seedRandomFromClock() {
    if (auto seed = backendSeedOverride()) {
        seedRandom(*seed);
    } else {
        seedRandom(static_cast<uint32_t>(clockSeconds() * 1000.0f));
    }
}

void seedRandom(uint32_t seed) { randomState = seed ^ 0x5DEECE6Du; }

float randomNumber() {
    randomState = randomState * 1664525u + 1013904223u;
    return static_cast<float>(randomState >> 8) / 16777216.0f;
}

uint32_t randomGeneratorState() { return randomState; }

void setRandomGeneratorState(uint32_t state) { randomState = state; }

uint32_t clockTicksAtStart() { return static_cast<uint32_t>(std::floor(backendDayStartSeconds() * kClockTicksPerSecond)); }

// A clock that counts whole milliseconds gives ms / 1000.0, which times 1000
// may fall a hair short of ms.
uint64_t millisecondsSinceStart() {
    return static_cast<uint64_t>(std::floor(backendElapsedSeconds() * 1000.0 + 1e-6));
}

void letTimePass(double maxSeconds) { backendWait(WaitKind::Timed, maxSeconds); }

void waitSeconds(float seconds) {
    float start = clockSeconds();
    for (;;) {
        float passed = clockSeconds() - start;
        if (passed >= seconds) return;
        letTimePass(seconds - passed);
    }
}

double steadySeconds() { return backendElapsedSeconds(); }

void waitUntilSteady(double moment) {
    for (;;) {
        double left = moment - steadySeconds();
        if (left <= 0) return;
        letTimePass(left);
    }
}

std::string localDateToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%m-%d-%Y", &local);
    return text;
}
