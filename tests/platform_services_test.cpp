/*
 * Checks the keyboard buffer, key names, clock, random numbers and speaker record against the
 * headless platform. Time there is simulated: reading an empty key buffer lets one millisecond
 * pass, and the clock tests use this to move forward without real waiting. The buffer, its
 * capacity, the clock settings and the random seed outlive a single call, so the tests set what
 * they depend on first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/headless/sim.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"

namespace {

TEST(Keyboard, KeysWaitInOrderAndFlushLeavesNothing) {
    clearKeyBuffer();
    setKeyBufferCapacity(15);
    EXPECT_TRUE(readKeyPress().none());
    queueKey(KeyPress::character('c'));
    queueKey(KeyPress::extended(keys::kF3));
    EXPECT_TRUE(keyWaiting());
    KeyPress first = readKeyPress();
    EXPECT_TRUE(first.isChar('c'));
    EXPECT_EQ(first.upperChar(), 'C');
    KeyPress second = readKeyPress();
    // An extended key takes two bytes, a 0 followed by the scan code, so it has no character and
    // upperChar gives 0.
    EXPECT_TRUE(second.isScan(keys::kF3));
    EXPECT_EQ(second.length, 2);
    EXPECT_EQ(second.bytes[0], 0);
    EXPECT_EQ(second.upperChar(), 0);
    EXPECT_FALSE(keyWaiting());
}

TEST(Keyboard, TheBufferHoldsFifteenKeysAsOnThePc) {
    clearKeyBuffer();
    setKeyBufferCapacity(15);
    // Queues 'a' to 't'. The first fifteen, 'a' to 'o', stay in order and the last five are
    // dropped; nothing older is pushed out.
    for (int i = 0; i < 20; ++i) queueKey(KeyPress::character(static_cast<uint8_t>('a' + i)));
    int count = 0;
    while (keyWaiting()) {
        EXPECT_TRUE(takeWaitingKey().isChar(static_cast<uint8_t>('a' + count)));
        ++count;
    }
    EXPECT_EQ(count, 15);
    // The capacity outlasts this test, so it is raised again to keep later ones from losing keys.
    setKeyBufferCapacity(1 << 20);
}

TEST(Keyboard, ReadingAnEmptyBufferIsAWaitButEmptyingItIsNot) {
    configureHeadless({});
    clearKeyBuffer();
    // Taking from an empty buffer returns at once and costs no time, unlike readKeyPress below.
    takeWaitingKey();
    EXPECT_EQ(headlessElapsedMs(), 0);
    readKeyPress();
    EXPECT_EQ(headlessElapsedMs(), 1);
}

TEST(SimKeyNames, EveryNameReachesTheGameAsThePcGivesIt) {
    struct Case { const char* name; uint8_t length; uint8_t b0; uint8_t b1; };
    const Case cases[] = {{"Enter", 1, 13, 0}, {"Esc", 1, 27, 0}, {"Space", 1, 32, 0}, {"Backspace", 1, 8, 0},
                          {"Tab", 1, 9, 0},    {"F1", 2, 0, 59},  {"F3", 2, 0, 61},   {"F10", 2, 0, 68},
                          {"F11", 2, 0, 133},  {"F12", 2, 0, 134}, {"Home", 2, 0, 71}, {"End", 2, 0, 79},
                          {"PgUp", 2, 0, 73},  {"PgDn", 2, 0, 81}, {"Up", 2, 0, 72},   {"Down", 2, 0, 80},
                          {"Left", 2, 0, 75},  {"Right", 2, 0, 77}, {"Insert", 2, 0, 82}, {"Delete", 2, 0, 83},
                          {"c", 1, 'c', 0},    {"C", 1, 'C', 0},  {".", 1, '.', 0},   {"/", 1, '/', 0},
                          {"7", 1, '7', 0},    {"-", 1, '-', 0}};
    for (const Case& c : cases) {
        auto key = keyByName(c.name);
        ASSERT_TRUE(key.has_value()) << c.name;
        EXPECT_EQ(key->length, c.length) << c.name;
        EXPECT_EQ(key->bytes[0], c.b0) << c.name;
        // One-byte keys have no meaningful second byte, so it is compared only for extended ones.
        if (c.length == 2) {
            EXPECT_EQ(key->bytes[1], c.b1) << c.name;
        }
    }
    // Names are matched exactly: "enter" fails on its case, and the space bar is called "Space",
    // not " ".
    for (const char* bad : {"enter", "F13", "", "ab", " "}) EXPECT_FALSE(keyByName(bad).has_value()) << bad;
}

TEST(Clock, AdvancesInTicksOfTheTimer) {
    HeadlessOptions options;
    options.dayStartSeconds = 0;
    configureHeadless(options);
    // The PC timer runs at 1193182 Hz and ticks every 65536 counts, about 54.9 ms.
    const double tick = 65536.0 / 1193182.0;
    std::set<float> readings;
    for (int ms = 0; ms < 1000; ++ms) {
        // Read before the wait, so the readings fall at 0 to 999 ms. 999 / 54.9 is 18.2, which
        // gives ticks 0 to 18; the set drops the repeats.
        readings.insert(clockSeconds());
        readKeyPress();  // an empty buffer: 1 ms passes
    }
    // 18.2 ticks a second: 19 distinct readings in the first second (0 included).
    EXPECT_EQ(readings.size(), 19u);
    int k = 0;
    // A set iterates in ascending order, so the k-th reading must be k ticks.
    for (float r : readings) EXPECT_NEAR(r, k++ * tick, 1e-4);
}

TEST(Clock, KeepsRisingPastMidnight) {
    HeadlessOptions options;
    // One second before midnight. Three seconds later the clock must read about 86402 instead of
    // starting again at 0.
    options.dayStartSeconds = 86399;
    configureHeadless(options);
    float before = clockSeconds();
    for (int ms = 0; ms < 3000; ++ms) readKeyPress();
    float after = clockSeconds();
    EXPECT_GT(after, 86400.0f);
    // The tolerance covers the clock's steps of about 0.055 s.
    EXPECT_NEAR(after - before, 3.0f, 0.1f);
}

TEST(Clock, DateComesFromTheCalendar) {
    HeadlessOptions options;
    options.date = "12-21-2026";
    configureHeadless(options);
    EXPECT_EQ(todayDate(), "12-21-2026");
    configureHeadless({});
    // With no date given the result changes from day to day, so only its shape is checked.
    std::string today = todayDate();
    ASSERT_EQ(today.size(), 10u);
    EXPECT_EQ(today[2], '-');
    EXPECT_EQ(today[5], '-');
}

TEST(RandomNumbers, StayInTheUnitIntervalAndRepeatForTheSameSeed) {
    seedRandom(7);
    std::vector<float> first;
    for (int i = 0; i < 10000; ++i) {
        float r = randomNumber();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        first.push_back(r);
    }
    seedRandom(7);
    for (float r : first) ASSERT_EQ(randomNumber(), r);
    // All ten colours come up, about equally often.
    seedRandom(123);
    int counts[10] = {};
    // The index stays within 0..9 only because the numbers are below 1, as checked above.
    for (int i = 0; i < 100000; ++i) ++counts[static_cast<int>(randomNumber() * 10)];
    // Chance spread is about 95 around 10000, so 600 is generous, and the fixed seed makes the
    // result repeatable.
    for (int c : counts) EXPECT_NEAR(c, 10000, 600);
}

TEST(Speaker, TonesAreRecordedInOrderWithTheirTicks) {
    configureHeadless({});
    playTone(525, 2);
    playTone(200, 0.4);
    playBeep();
    std::vector<RecordedTone> tones = takeRecordedTones();
    ASSERT_EQ(tones.size(), 3u);
    EXPECT_EQ(tones[0].hz, 525);
    EXPECT_DOUBLE_EQ(tones[0].ticks, 2);
    EXPECT_DOUBLE_EQ(tones[1].ticks, 0.4);
    EXPECT_TRUE(tones[2].beep);
    // Taking the tones also empties the record.
    EXPECT_TRUE(takeRecordedTones().empty());
}

}  // namespace
