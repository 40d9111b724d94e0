// The pieces of the browser backend, and what they ask of the page around
// the game (site/page_*.js): a picture to show, tones to play, sleeps that hand
// the browser back its thread until an event or a moment comes.
#pragma once
#include <cstdint>
#include <string>

#include "model/replay_file.h"
#include "platform/keyboard.h"
#include "platform/web/web_options.h"

// The game's folder in the page's file system: the page mounts the browser's
// stored files (IndexedDB) on it and puts "zobl.fnt" there before start-up.
constexpr const char* kWebGameFolder = "/zorbelkan";

// The clock starts, and the address's options take effect.
void startWebClock(const WebOptions& options);
// Seconds since start-up, without counting as a reading by the game.
double webElapsedSeconds();
// Whether the game read the clock or the calendar since the last call.
bool takeClockReading();
// Takes the clock's reading for the game, no further than furthestMs (-1: no
// bound); each wait does once, at its end, and the game reads the same moment
// until the next.
void sampleWebClock(int64_t furthestMs);
// The game's reading, in whole milliseconds since start.
int64_t webReadingMs();

// The replays (web_replays.cpp): each game's kept with the top ten in the
// stored folder; a #replay= link's watched, steered by keys and the page's buttons.
void keepReplaysInStorage();
// The replay of the page's file, or "" and the line under the picture that
// says why it cannot be played.
std::string readLinkedReplay(const std::string& file, Replay& replay);
// Plays it and keeps its last screen until the viewer ends the watching.
[[noreturn]] void watchReplayInPage(const Replay& replay);
// A key while a replay plays: steers it (true) or is not the watching's.
bool steerReplayByKey(const KeyPress& key);
// The page lost the focus or was hidden: the watching pauses.
void pauseWatching();
// A wait while a replay plays.
void replayWaitInPage(bool timed, double maxSeconds);

// Keys, focus and a hidden tab, from the browser's events.
void listenToWebEvents();
void stopListeningToWebEvents();
// An event the game may answer came: a sleeping wait ends now.
void wakeWaitingGame();

// Shows the screen if it changed since it was last shown.
void showScreenIfChanged();

// Puts "Zobl.dat" into the browser's storage when it changed since it was
// last put there, and reads the storage afresh when asked to; the game waits
// meanwhile.
void keepScoresInStorage();
// The page is the player's again: another tab may have saved meanwhile.
void refreshScoresLater();
// The folder changed beside "Zobl.dat" (a game's replays were kept): the next
// wait stores it.
void storeFolderLater();
// The file as it stands at start-up counts as stored.
void noteStoredScores();

// The game has ended the program (or stopped on a fault).
void tellPageGameEnded(bool fault);
