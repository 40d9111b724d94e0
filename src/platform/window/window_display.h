// The game's window: the screen shown at 4:3, letterboxed, crisp.
#pragma once
#include <string>

// Creates the window; on failure says why on standard error and gives false.
bool openDisplay();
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
