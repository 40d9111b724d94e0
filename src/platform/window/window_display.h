// The game's window: the screen shown at 4:3, letterboxed, crisp.
#pragma once
#include <string>

#include "platform/command_line.h"

// Creates the window where it was left (or centred at a size that suits the
// desktop), full screen when the request says so, as it was left when the
// request leaves it open; on failure says why on standard error and gives false.
bool openDisplay(const WindowRequest& request);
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

// Says MESSAGE after the game's name in the window's title for SECONDS; the
// title then says the name alone again.
void showTitleMessage(const std::string& message, double seconds);

// Writes the screen as the player sees it, 4:3, as
// zorbelkan-YYYYMMDD-HHMMSS.png (with a number added when that is taken) in
// the current directory, and says in the window's title for a moment that it
// did or why it could not; gives the name, or "" when it could not be written.
std::string saveScreenshot();

// The title the window shows when no message is up ("Zorbelkan II").
void setWindowBaseTitle(const std::string& title);
