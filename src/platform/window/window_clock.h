// The window build's clock: started once at the top of main.
#pragma once
#include <cstdint>
#include <string>

// Takes the time of day and starts the monotonic count from here.
void startClock();

// From a signal handler: the stopped process was continued just now.
void noteClockContinued();
// The time the process stood stopped is taken out of the clock: it reads on
// from its last reading before the stop (applied at the next reading anyway).
void takeClockContinued();

// Takes the clock's reading for the game; each wait does, and the game reads
// the same moment until the next.
void sampleClock();

// Watching a replay, the game's clock is the replay's: it starts at the
// recorded Start, the calendar says the recorded date, and it moves only as
// the replay's waits move it, at a pace of 1 to 16 times real time or not at all.
void startReplayClock(int64_t startMs, double dayStartSeconds, const std::string& date);
bool replayClockRunning();
int64_t replayClockMs();
void setReplayClockMs(int64_t ms);
// Real seconds until the pace reaches ms (0 when it has); -1 while paused.
double realSecondsUntilReplayMs(int64_t ms);
void setReplayClockSpeed(double speed);
double replayClockSpeed();
void setReplayClockPaused(bool paused);
bool replayClockPaused();
