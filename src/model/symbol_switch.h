// The switch of the colour-blind aid: whether blocks of the playing colours
// carry their symbols. It stands beside GameState rather than in it: a new
// game leaves it as the player set it, and it starts off unless the command
// line or the window's settings turn it on.
#pragma once
#include <cstdint>

extern int16_t symbolsOn;

void toggleSymbols();
