// What a backend's wait relies on to sleep as long as it can: whether the
// game watches the clock, and when the clock next changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/speaker.h"

namespace {

// The clock's reading changes exactly when its whole ticks since start-up do.
double ticksAtMs(int64_t ms) { return wholeTicksIn(static_cast<double>(ms) / 1000.0); }

// How far a wait's reading may go, found the slow way: a millisecond at a
// time to the clock's next change (when the game watches it), and no further
// than the timed wait's end.
int64_t furthestReadingStepByStep(int64_t lastMs, WaitKind kind, double maxSeconds, bool watchesClock) {
    int64_t furthest = -1;
    if (watchesClock) {
        furthest = lastMs + 1;
        while (ticksAtMs(furthest) <= ticksAtMs(lastMs)) ++furthest;
    }
    if (kind == WaitKind::Timed) {
        const int64_t ends = lastMs + std::max<int64_t>(1, static_cast<int64_t>(std::ceil(std::max(0.0, maxSeconds) * 1000.0)));
        furthest = furthest < 0 ? ends : std::min(furthest, ends);
    }
    return furthest;
}

// The starting readings: every millisecond of the first three seconds (some
// 55 ticks and each of their edges), stretches at the 31-, 32-, 40-, 48- and
// 53-bit marks, and the milliseconds either side of ticks far on.
std::vector<int64_t> startingReadings() {
    std::vector<int64_t> readings;
    for (int64_t ms = 0; ms < 3000; ++ms) readings.push_back(ms);
    for (int bits : {31, 32, 40, 48, 53}) {
        const int64_t mark = int64_t{1} << bits;
        for (int64_t ms = mark - 300; ms < mark + (bits == 53 ? 0 : 300); ++ms) readings.push_back(ms);
    }
    for (double tick : {1e6, 123456789.0, 7.8e10, 1.0e13, 1.6e14}) {
        const auto edge = static_cast<int64_t>(std::ceil(tick * 1000.0 / kClockTicksPerSecond));
        for (int64_t ms = edge - 3; ms <= edge + 3; ++ms) readings.push_back(ms);
    }
    return readings;
}

TEST(ClockWakeups, AWaitsFurthestReadingIsTheClocksNextChangeOrTheWaitsEnd) {
    // Timed waits of nothing, less than a millisecond, a few, about a tick
    // (either side of its 54.9 ms), many ticks; a negative length is none.
    const double lengths[] = {-1.0, 0.0, 0.0004, 0.001, 0.0015, 0.02, 0.054, 0.0549, 1 / kClockTicksPerSecond, 0.055, 0.06, 0.5, 30.0};
    const std::vector<int64_t> readings = startingReadings();
    int checked = 0;
    for (int64_t lastMs : readings) {
        for (bool watches : {false, true}) {
            ASSERT_EQ(furthestWaitReadingMs(lastMs, WaitKind::ForKey, 0, watches), furthestReadingStepByStep(lastMs, WaitKind::ForKey, 0, watches))
                << "a wait for a key from " << lastMs << " ms, the clock " << (watches ? "" : "not ") << "watched";
            for (double length : lengths) {
                ASSERT_EQ(furthestWaitReadingMs(lastMs, WaitKind::Timed, length, watches),
                          furthestReadingStepByStep(lastMs, WaitKind::Timed, length, watches))
                    << "a timed wait of " << length << " s from " << lastMs << " ms, the clock " << (watches ? "" : "not ") << "watched";
                ++checked;
            }
        }
        // The next change is within a tick (and the 2 ms a double holds of a second near 2^53 ms).
        const int64_t next = firstMsOfNextTick(lastMs);
        ASSERT_GT(next, lastMs);
        ASSERT_LE(next - lastMs, static_cast<int64_t>(std::ceil(1000 / kClockTicksPerSecond)) + 2) << "from " << lastMs << " ms";
        ASSERT_GT(ticksAtMs(next), ticksAtMs(lastMs)) << "from " << lastMs << " ms";
        ASSERT_EQ(ticksAtMs(next - 1), ticksAtMs(lastMs)) << "from " << lastMs << " ms";
    }
    EXPECT_GT(checked, 100000);
}

TEST(ClockWakeups, ReadingTheClockMarksItWatchedOncePerWait) {
    configureHeadless({});
    takeClockWatched();
    EXPECT_FALSE(takeClockWatched());
    clockSeconds();
    EXPECT_TRUE(takeClockWatched());
    EXPECT_FALSE(takeClockWatched()) << "taken once";
    // A timed wait reads the clock; a steady wait does not need it.
    waitSeconds(0.1f);
    EXPECT_TRUE(takeClockWatched());
    waitUntilSteady(steadySeconds() + 0.01);
    EXPECT_FALSE(takeClockWatched());
}

// Until the moment given, the clock reads as it does now; at that moment it
// has moved on by one tick.
TEST(ClockWakeups, TheNextTickIsTheNextChangeOfTheClock) {
    configureHeadless({});
    for (int step = 0; step < 400; ++step) {
        double now = backendElapsedSeconds();
        double next = nextClockTickAfter(now);
        EXPECT_GT(next, now);
        EXPECT_LE(next - now, 1 / kClockTicksPerSecond + 1e-9);
        float reading = clockSeconds();
        while (backendElapsedSeconds() + 0.0005 < next) {
            ASSERT_EQ(clockSeconds(), reading) << "the clock moved before the tick at " << next;
            letTimePass(0.001);
        }
        while (backendElapsedSeconds() < next) letTimePass(0.001);
        // The reading is a float near 43200 s, good to 1/256 s.
        EXPECT_NEAR(clockSeconds() - reading, 1 / kClockTicksPerSecond, 0.005) << "at " << next;
        for (int ms = 0; ms < 7; ++ms) letTimePass(0.001);
    }
}

}  // namespace
