// The game's window: the screen shown at 4:3, letterboxed, crisp.
#pragma once
#include <string>

#include "platform/window/window_place.h"

// How the window is to start for this run.
struct DisplayOptions {
    StartScreen start = StartScreen::AsRemembered;
};

// Creates the window where it was left (or centred at a size that suits the
// desktop); on failure says why on standard error and gives false.
bool openDisplay(const DisplayOptions& options = {});
// Remembers where the window is for the next run and closes it.
void closeDisplay();

// Shows the screen when it changed since it was last shown, or when the
// window needs painting again (exposed, resized); true when it did.
bool presentIfChanged();
// Whether presentIfChanged has something to show.
bool displayNeedsShowing();
// The next moment (on the backend's elapsed clock) the window changes by
// itself (a message in its title ends), or -1 for none.
double nextDisplayMoment();
void redrawWindowLater();
// The window was moved or resized (by the player or the window manager).
void windowMovedOrResized();

// Full screen on and off; off returns to the window as it was, maximised or not.
void toggleFullScreen();
// The file descriptor on which the window's events arrive (the X server
// connection), or -1 where SDL keeps it to itself.
int windowEventDescriptor();

// Writes the screen as the player sees it, 4:3, as
// zorbelkan-YYYYMMDD-HHMMSS.png (with a number added when that is taken) in
// the current directory, and says in the window's title for a moment that it
// did or why it could not; gives the name, or "" when it could not be written.
std::string saveScreenshot();
