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
// the same moment until the next. Within a wait no reading goes past the
// wait's bound (platform/backend.h; -1: none), set as the wait starts.
void sampleClock();
void boundClockReadings(int64_t furthestMs);
// The game's reading, in whole milliseconds since start.
int64_t clockReadingMs();

// Seconds since start on the real clock, less the stops (the pace of a
// replay, whose own clock the game reads while it plays: game/replay_player.h).
double realClockSeconds();
