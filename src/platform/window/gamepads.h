// Gamepads through SDL's game controller API, as keys of the game: the D-pad
// and the left stick are the arrows, A is Enter, B Esc, X F3, Y Space (the
// next candidate), Start F2 and Back F1. Pads may come and go at any time and
// any number may be plugged in; the first on which something is pressed is
// the one the game listens to, until it is unplugged. A stick moves the
// cursor only when pushed well past its centre, so drift does nothing, and a
// direction held down repeats as a held key does.
#pragma once
#include <SDL.h>

// Starts SDL's game controller subsystem; pads plugged in now or later then
// arrive as events. False when SDL cannot: the game plays on with the keyboard.
// New pads are looked for when the folder of input devices changes.
bool openGamepads(const char* inputDevices = "/dev/input");
void closeGamepads();

// Lets SDL read the pads into events: at every wait while a pad is in, and
// for kPadSearchSeconds after the input devices changed; with no watch on
// them (no such folder), it looks for new pads once every
// kPadSearchInterval, at the waits that come anyway.
void updateGamepads(double now);
// A descriptor that becomes readable when input devices come or go (the
// wait sleeps on it beside the window's), or -1.
int gamepadWatchDescriptor();

// Takes a controller event (a pad added or removed, a button, a stick) at
// the time now, in seconds of a steady clock; false for any other event.
bool handleGamepadEvent(const SDL_Event& event, double now);
// Queues the repeats of the directions held at the time now; true when it did.
bool repeatGamepadDirections(double now);
// When a wait should look at the pads next: -1 while none is plugged in and
// none may just have come. Their events do not wake a sleep on the window's
// connection, so with a pad in, the wait looks every kPadLookInterval, and at
// the next repeat.
double nextGamepadMoment(double now);

// The pad the game listens to, or -1 while none has been pressed.
SDL_JoystickID listenedGamepad();

// A stick counts as pushed beyond this much of its travel and as let go again
// below the second, so a stick resting near the line does not flicker.
constexpr int kStickPushed = 16384;
constexpr int kStickLetGo = 12000;
// A held direction repeats after this long, then at this interval.
constexpr double kRepeatDelay = 0.4;
constexpr double kRepeatInterval = 0.08;
constexpr double kPadLookInterval = 0.016;
constexpr double kPadSearchInterval = 0.25;
constexpr double kPadSearchSeconds = 3.0;

