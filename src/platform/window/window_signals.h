// The signals the window build takes itself: a hang-up (a closed terminal, a
// logout) ends the game as SIGTERM does, with the window's place saved; a
// stopped game that is continued pauses a round as a lost focus does.
#pragma once

// Installs the handlers; call once, after SDL has installed its own.
void watchSignals();
// Readable when a signal came: the waits sleep on it beside the window's events.
int signalDescriptor();
// Acts on the signals that came: ends the program on a hang-up, asks for a
// pause after a continue. Gives whether any came.
bool handleSignals();
