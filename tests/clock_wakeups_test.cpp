// What a backend's wait relies on to sleep as long as it can: whether the
// game watches the clock, and when the clock next changes.
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/speaker.h"

namespace {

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
