// The game's window: the screen shown at 4:3, letterboxed, crisp.
#pragma once
#include <string>

#include "platform/command_line.h"

// Creates the window (on the whole screen when the request says so); on
// failure says why on standard error and gives false.
bool openDisplay(const WindowRequest& request);
void closeDisplay();

// Shows the screen when it changed since it was last shown, or when the
// window needs painting again (exposed, resized); true when it did.
bool presentIfChanged();
void redrawWindowLater();

void toggleFullScreen();
// The file descriptor on which the window's events arrive (the X server
// connection), or -1 where SDL keeps it to itself.
int windowEventDescriptor();

// Writes the screen as zorbelkan-shot-NNN.png (the first free number) in the
// current directory; gives the name, or "" when it could not be written.
std::string saveScreenshot();
