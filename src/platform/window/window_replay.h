// Watching a replay in the window: the recorded keys go to the game at their
// moments on the replay's clock, and the player's keys steer the watching:
// Space pauses and resumes, Right or + goes faster (2, 4, 8, 16 times), Left
// or - slower, Esc ends it. The window's title names the replay.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "model/replay_file.h"

// Plays the replay to its end and keeps the last screen until Esc or the
// window closes (both end the program).
[[noreturn]] void watchReplayInWindow(const Replay& replay);

bool watchingReplay();
// A key pressed while watching steers the replay; none reaches the game.
void steerReplay(const SDL_KeyboardEvent& event);
// The window lost the focus: the watching pauses.
void pauseReplay();

// For the waits: the moment (ms) of the next recorded key, or -1; and the
// keys of that moment put into the keyboard.
int64_t nextReplayKeyMs();
void queueReplayKeysAt(int64_t ms);
