// The pieces of the browser backend, and what they ask of the page around
// the game (site/page_*.js): a picture to show, tones to play, sleeps that hand
// the browser back its thread until an event or a moment comes.
#pragma once
#include <string>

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
// The file as it stands at start-up counts as stored.
void noteStoredScores();

// The game has ended the program (or stopped on a fault).
void tellPageGameEnded(bool fault);
