// The headless backend: an in-memory screen, a keyboard fed by the caller, a
// virtual clock that moves only while the game waits, and a speaker that
// records what it plays. Used by the sim and by the tests.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

struct HeadlessOptions {
    double dayStartSeconds = 43200;
    std::string date;  // mm-dd-yyyy; empty means today's
    std::optional<uint32_t> seed;
    int64_t startMs = 0;  // where the virtual clock starts (a replay starts at its game's Start)
};

// Resets the virtual clock to options.startMs (0 unless a replay asks) and takes the options.
void configureHeadless(const HeadlessOptions& options);

// Virtual time since configureHeadless, in milliseconds.
int64_t headlessElapsedMs();

struct RecordedTone {
    bool beep = false;
    double hz = 0;
    double ticks = 0;
};
// What the speaker played since the last call.
std::vector<RecordedTone> takeRecordedTones();

// Called at every wait, before the clock moves on; the sim reads its commands
// from here, a test may queue keys at chosen times.
using HeadlessWaitHook = void (*)(WaitKind kind);
void setHeadlessWaitHook(HeadlessWaitHook hook);

// The clock moves on by 1 ms at each wait, unless the hook, during its call,
// allows a leap: it has changed nothing the game can see at this wait and has
// nothing to do before untilMs. The clock then moves straight to the first of
// untilMs, the next tick of the game's clock and the end of a timed wait. The
// game's waits are all polls that change nothing until a key comes or the
// clock ticks, so it lives through the same moments either way, only without
// the polls in between that would have found everything as it was. (A loop
// that counted its polls would tell the difference; the sim's stepping test
// runs scripts both ways to catch one.)
void allowHeadlessLeap(int64_t untilMs);
