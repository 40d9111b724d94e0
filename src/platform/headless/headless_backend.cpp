/*
 * Moves the virtual clock and answers the backend calls from one set of options. Each wait first
 * runs the hook, which may queue keys or allow a leap, and then advances elapsedMs, the time the
 * game reads back. Tones pile up until taken, so configureHeadless clears them along with the
 * clock before a game starts.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"

namespace {

HeadlessOptions options;
int64_t elapsedMs = 0;
std::vector<RecordedTone> tones;
HeadlessWaitHook waitHook = nullptr;
int64_t leapUntilMs = 0;  // set by the hook during its call; 0 means 1 ms

}  // namespace

void configureHeadless(const HeadlessOptions& newOptions) {
    options = newOptions;
    elapsedMs = newOptions.startMs;
    tones.clear();
    // Scripts and tests queue many keys at once; the PC's 15 would drop them.
    setKeyBufferCapacity(1 << 20);
}

int64_t headlessElapsedMs() { return elapsedMs; }

std::vector<RecordedTone> takeRecordedTones() {
    std::vector<RecordedTone> played;
    played.swap(tones);
    return played;
}

void setHeadlessWaitHook(HeadlessWaitHook hook) { waitHook = hook; }

double backendElapsedSeconds() { return static_cast<double>(elapsedMs) / 1000.0; }

double backendDayStartSeconds() { return options.dayStartSeconds; }

std::string backendToday() {
    return options.date.empty() ? localDateToday() : options.date;
}

std::optional<uint32_t> backendSeedOverride() { return options.seed; }

void allowHeadlessLeap(int64_t untilMs) { leapUntilMs = untilMs; }

void backendWait(WaitKind kind, double maxSeconds) {
    // Drops a leap allowed outside the hook; were it kept, this wait could skip moments nobody had
    // vouched for.
    leapUntilMs = 0;
    if (waitHook) waitHook(kind);
    int64_t next = elapsedMs + 1;
    if (leapUntilMs > next) {
        next = std::min(leapUntilMs, firstMsOfNextTick(elapsedMs));
        // Rounded up, so a timed wait never ends early: at 100 ms, 0.0125 s gives 13 and the clock
        // stops at 113. The floor of 1 below keeps time moving for a zero wait.
        const double waitEndsInMs = std::ceil(maxSeconds * 1000.0);
        if (kind == WaitKind::Timed && waitEndsInMs < static_cast<double>(next - elapsedMs))
            next = elapsedMs + std::max<int64_t>(1, static_cast<int64_t>(waitEndsInMs));
    }
    leapUntilMs = 0;
    elapsedMs = next;
}

void backendPlayTone(double hz, double ticks) { tones.push_back({false, hz, ticks}); }

void backendPlayBeep() { tones.push_back({true, 0, 0}); }
