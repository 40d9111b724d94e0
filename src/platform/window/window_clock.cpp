// The clock and calendar of the window build: elapsed time on the monotonic
// clock, so a round that runs over midnight or a change of the system time
// does not disturb it; the time of day only once, at start.
#include <chrono>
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

}  // namespace

void startClock() { startMoment(); }

double backendElapsedSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - startMoment().steady).count();
}

double backendDayStartSeconds() { return startMoment().daySeconds; }

std::string backendToday() { return localDateToday(); }

std::optional<uint32_t> backendSeedOverride() { return std::nullopt; }
