// Keys from the window's events into the game's key buffer. Kept apart from
// the window itself (it calls no SDL function) so the tests can feed it events.
#pragma once
#include <SDL.h>

// What a key press asks of the window beyond the game's keys.
enum class WindowKeyAction { None, ToggleFullScreen, SaveScreenshot };

// Queues the game's key for a key press, or says what the window should do.
WindowKeyAction handleKeyDown(const SDL_KeyboardEvent& event);
// What a key press asks of the window itself (full screen, screenshot), without queueing anything.
WindowKeyAction windowKeyAction(const SDL_KeyboardEvent& event);
void handleKeyUp(const SDL_KeyboardEvent& event);
void handleTextInput(const SDL_TextInputEvent& event);
// Forgets the keys held down, so that none repeats after the window lost focus.
void releaseHeldKeys();
// The window lost the keyboard's focus or was minimised: the held keys are
// forgotten and a round in play pauses as with F2. Other window events are
// left to the window.
void handleWindowFocusEvent(const SDL_WindowEvent& event);
