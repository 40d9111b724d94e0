// The clock and calendar of the browser build: elapsed time on the page's
// monotonic clock, the time of day only once, at start. Every reading the game
// takes is noted, so that a wait knows whether the game watches the clock.
#include <emscripten.h>

#include "platform/backend.h"
#include "platform/web/web_backend.h"

namespace {

double startMs = 0;
double dayStartSeconds = 0;
WebOptions options;
// True at start: until the game has shown how it waits, a wait must not sleep long.
bool clockRead = true;

}  // namespace

// The local time of day in seconds, as the page's calendar says it.
EM_JS(double, localDaySeconds, (), {
    var now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() + now.getMilliseconds() / 1000;
});

void startWebClock(const WebOptions& given) {
    options = given;
    startMs = emscripten_get_now();
    dayStartSeconds = localDaySeconds();
    // Without a seed in the address the game takes one from the clock, as it
    // would itself; known here, the page can offer a link to the same game.
    if (!options.seed) options.seed = static_cast<uint32_t>(static_cast<float>(dayStartSeconds) * 1000.0f);
}

double webElapsedSeconds() { return (emscripten_get_now() - startMs) / 1000.0; }

bool takeClockReading() {
    bool read = clockRead;
    clockRead = false;
    return read;
}

double backendElapsedSeconds() {
    clockRead = true;
    return webElapsedSeconds();
}

double backendDayStartSeconds() { return dayStartSeconds; }

std::string backendToday() {
    clockRead = true;
    return options.date.empty() ? localDateToday() : options.date;
}

std::optional<uint32_t> backendSeedOverride() { return options.seed; }
