#include "platform/headless/headless.h"


#include "platform/keyboard.h"


namespace {

HeadlessOptions options;
int64_t elapsedMs = 0;
std::vector<RecordedTone> tones;
HeadlessWaitHook waitHook = nullptr;

}  // namespace

void configureHeadless(const HeadlessOptions& newOptions) {
    options = newOptions;
    elapsedMs = 0;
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

void backendWait(WaitKind kind, double) {
    if (waitHook) waitHook(kind);
    ++elapsedMs;  // never more than 1 ms at a time, so no timed event is skipped
}

void backendPlayTone(double hz, double ticks) { tones.push_back({false, hz, ticks}); }

void backendPlayBeep() { tones.push_back({true, 0, 0}); }
