// Every game is recorded from the main menu's Start to the end of its last
// screen: the state it started from, each key the game took with the moment
// it took it, and the result. Recording keeps everything in memory; the
// finished replay goes to the sink when the game ends, never during a round.
#pragma once
#include <cstdint>

#include "model/replay_file.h"

// At the main menu's Start: takes the level, the sound and symbol switches,
// the calendar, the clock and the random generator as they stand, and starts
// taking down keys.
void startRecording();
// Keys read while the game's file steps run (an error screen's) are not the
// game's own: a replay reads no files and would never be asked for them.
void holdRecording(bool held);
// The round took the pause the platform asked for (focus lost, tab hidden):
// recorded as kPlatformPauseMark, not as the F2 it acts as.
void notePlatformPause();
// The top-10 records the game holds at Start, the table its score is ranked
// against (read at start-up, or as its last save wrote them).
void noteTableRead(const uint8_t* records);
// The name the new entry was given (8 characters, blank-filled).
void noteEntryName(const char* name);
// The game is over: the replay is complete and goes to the sink.
void finishRecording(GameEnding ending);

// What becomes of each finished replay; nullptr keeps none.
using ReplaySink = void (*)(const Replay& replay);
void setReplaySink(ReplaySink sink);
// The last finished replay (empty before the first).
const Replay& lastReplay();
bool recordingGame();

// Told how many keys the game has taken in the game being recorded, each
// time it takes one, before it acts on it: a replay's playback catches the
// screen its last key was taken on. nullptr for none.
using KeyCountObserver = void (*)(size_t keysTaken);
void setKeyCountObserver(KeyCountObserver observer);
