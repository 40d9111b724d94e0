// The clock of the day, the calendar and random numbers.
#pragma once
#include <cstdint>
#include <string>

// Seconds since midnight, advancing in ticks of 1/18.2 s. The reading is the
// time of day at start-up plus the time since on a monotonic clock, so it keeps
// rising past midnight (86400 and beyond) instead of starting again at 0.
float clockSeconds();
// For the backends: the whole ticks in that many seconds since start-up. The
// clock's reading changes exactly when this count does.
double wholeTicksIn(double elapsedSeconds);
// Today's date as mm-dd-yyyy.
std::string todayDate();

// Seeds the generator from the clock (or from the seed a backend was given).
void seedRandomFromClock();
void seedRandom(uint32_t seed);
// A random number in [0, 1).
float randomNumber();
// The generator's whole state, for a replay to start where a game started.
uint32_t randomGeneratorState();
void setRandomGeneratorState(uint32_t state);

// For replays: the clock's whole ticks from midnight to the program's start,
// and the whole milliseconds since the start on the monotonic clock.
uint32_t clockTicksAtStart();
uint64_t millisecondsSinceStart();

// The game waits for the clock in a timed wait: lets time pass, at most maxSeconds.
void letTimePass(double maxSeconds);
// Returns when that much clock time has passed; reads no keys.
void waitSeconds(float seconds);

// A steady clock finer than the clock's ticks (milliseconds), for pacing an
// animation step by step: seconds since start-up.
double steadySeconds();
// Returns once the steady clock reads moment or later; reads no keys.
void waitUntilSteady(double moment);
