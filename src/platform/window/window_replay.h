// Watching a replay in the window: the recorded keys go to the game at their
// moments on the replay's clock (game/replay_player.h), and the player's keys
// steer the watching: Space pauses and resumes, Right or + goes faster (2, 4,
// 8, 16 times), Left or - slower, Esc ends it. The window's title names the replay.
#pragma once
#include <SDL.h>

#include <string>

#include "model/replay_file.h"

// Plays the replay to its end and keeps the last screen until Esc or the
// window closes (both end the program). A lastKeyShot path that is not empty
// gets F12's picture of the screen the game took the replay's last key on.
[[noreturn]] void watchReplayInWindow(const Replay& replay, const std::string& lastKeyShot = "");

bool watchingReplay();
// A key pressed while watching steers the replay; none reaches the game.
void steerReplay(const SDL_KeyboardEvent& event);
// The window lost the focus: the watching pauses (but while the window
// manager takes a window just shown in).
void pauseReplay();
void noteWindowShown();
