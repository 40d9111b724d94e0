#include "platform/clock.h"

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
