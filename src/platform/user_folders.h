// The player's own folders on the desktop (the XDG base directories).
#pragma once
#include <string>

// Where programs keep a user's data: XDG_DATA_HOME when it is an absolute
// path, else HOME/.local/share; "" without either. The arguments are the two
// variables' values, null when unset.
std::string userDataHome(const char* xdgDataHome, const char* home);
// The same from the environment, with userHome() for HOME.
std::string userDataHome();
// Where programs keep a user's settings: XDG_CONFIG_HOME when it is an
// absolute path, else userHome()/.config; "" without either.
std::string userConfigHome();
// The player's home: HOME when it is an absolute path, else (unset or
// relative) the home the user database gives; "" without either. Every file
// the game keeps for the player is found from this one.
std::string userHome();
