// Keys from the window's events into the game's key buffer.
#pragma once
#include <SDL.h>

void handleKeyDown(const SDL_KeyboardEvent& event);
void handleKeyUp(const SDL_KeyboardEvent& event);
void handleTextInput(const SDL_TextInputEvent& event);
// Forgets the keys held down, so that none repeats after the window lost focus.
void releaseHeldKeys();
