// A recording backend on a machine that wakes late from its sleeps, for the
// tests: keys are pressed at moments of its own clock, each sleep ends some
// milliseconds after the moment it asked for, and the clock the game reads
// is taken at each wait as the window's and the browser's is.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/keyboard.h"

struct PressAt {
    double atMs;  // on the machine's clock, since start
    KeyPress key;
};

struct LateClockOptions {
    double dayStartSeconds = 43200;
    std::string date = "12-24-2026";
    std::optional<uint32_t> seed;
    std::vector<PressAt> keys;  // by their moments
    std::vector<double> lateMs;  // how late each sleep wakes, in turn
    double lateFromMs = 0;       // from this moment on; before it a millisecond
};

void configureLateClock(const LateClockOptions& options);

// Thrown by a wait that would sleep for ever: every key was pressed and the game waits for another.
struct LateClockStalled {};
