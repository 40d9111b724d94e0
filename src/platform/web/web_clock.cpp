// The clock and calendar of the browser build: elapsed time on the page's
// monotonic clock, the time of day only once, at start. Every reading the game
// takes is noted, so that a wait knows whether the game watches the clock.
#include <emscripten.h>

#include <cmath>

#include "game/replay_player.h"
#include "platform/backend.h"
#include "platform/web/web_backend.h"

namespace {

double startMs = 0;
double dayStartSeconds = 0;
WebOptions options;
// True at start: until the game has shown how it waits, a wait must not sleep long.
bool clockRead = true;
// The clock as the game reads it: taken at each wait, in whole milliseconds,
// as the sim and the window count, so that what the game does depends on the
// moments of its waits alone and a replay recorded here plays the same
// anywhere. A wait moves it no further than the replay's player would stop
// it (platform/backend.h): a browser slow to wake lands where the sim does.
int64_t sampledMs = 0;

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

void sampleWebClock(int64_t furthestMs) {
    const auto realMs = static_cast<int64_t>(std::floor(webElapsedSeconds() * 1000.0));
    sampledMs = waitReadingMs(sampledMs, realMs, furthestMs);
}

int64_t webReadingMs() { return sampledMs; }

double backendElapsedSeconds() {
    clockRead = true;
    // A replay's own clock while one plays.
    return replayPlayerRunning() ? static_cast<double>(replayClockMs()) / 1000.0 : static_cast<double>(sampledMs) / 1000.0;
}

double backendDayStartSeconds() { return replayPlayerRunning() ? replayDayStartSeconds() : dayStartSeconds; }

std::string backendToday() {
    clockRead = true;
    if (replayPlayerRunning()) return replayDate();
    return options.date.empty() ? localDateToday() : options.date;
}

std::optional<uint32_t> backendSeedOverride() { return options.seed; }
