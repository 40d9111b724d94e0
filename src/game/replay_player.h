// Watching a recorded game, as the window and the browser both do it: the
// replay's own clock, which moves only at the game's waits and as the sim's
// does (to each recorded key's moment, putting its keys in; else to the
// clock's next tick, the end of a timed wait or the moment before the next
// key), at a pace of 1 to 16 times real time or not at all; and the line that
// names what plays. The backend gives the real time (seconds on its own
// steady clock) and sleeps until the pace reaches each stop.
#pragma once
#include <cstdint>
#include <string>

#include "model/replay_file.h"

constexpr double kReplaySlowest = 1, kReplayFastest = 16;

// The replay's clock starts at its recorded Start (at 1x, running) and the
// keys of that moment go in.
void startReplayPlayer(const Replay& replay, double realNow);
void stopReplayPlayer();
bool replayPlayerRunning();
const Replay& watchedReplay();

// The game's clock while a replay plays, in milliseconds since the program's start.
int64_t replayClockMs();
double replayDayStartSeconds();
const std::string& replayDate();

// The next moment the clock moves to at a wait (timed: a timed wait of at most maxSeconds).
int64_t nextReplayStop(bool timed, double maxSeconds);
// The clock reaches that moment; the keys recorded for it go into the keyboard.
void reachReplayStop(int64_t ms);
// One recorded key at its moment: into the keyboard; the pause the platform
// asked for is asked for again, as the platform does, so that emptying the
// keyboard leaves it.
void playRecordedKey(const KeyPress& key);

// Real seconds until the pace reaches ms (0 when it has); -1 while paused.
double realSecondsUntilReplayMs(int64_t ms, double realNow);
double replaySpeed();
bool replayPaused();
void setReplayPaused(bool paused, double realNow);
// Twice or half as fast, within 1 to 16 times.
void replayFaster(double realNow);
void replaySlower(double realNow);

// A tone's real length while a replay plays: its length at the replay's
// pace, so that at 4x the tones keep up with the screens, as they did when
// the game was played; the length itself otherwise.
double tonePlaysSeconds(double seconds);

// The recorded game has ended (its last screen stays).
void noteReplayEnded();
bool replayEnded();
// The viewer ends the watching (Esc, or the window closed).
void leaveReplay();
bool leavingReplay();

// "Replay: ANN, 75 points, 4x" (", paused", ", ended" after it when so).
std::string replayTitle();

// Plays the recorded game from Start to its end, writing nothing; Yes to its
// quit prompt ends the game, not the watching. Another end of the program
// (the viewer leaving) goes on up.
void playReplayToEnd(const Replay& replay);
