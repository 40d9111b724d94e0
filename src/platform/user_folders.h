// The player's own folders on the desktop (the XDG base directories).
#pragma once
#include <string>

// Where programs keep a user's data: XDG_DATA_HOME when it is an absolute
// path, else HOME/.local/share; "" without either. The arguments are the two
// variables' values, null when unset.
std::string userDataHome(const char* xdgDataHome, const char* home);
// The same from the environment (and the password database when HOME is unset).
std::string userDataHome();
// Where programs keep a user's settings: XDG_CONFIG_HOME when it is an
// absolute path, else HOME/.config; "" without either. When HOME is unset,
// its value is looked up in the password database if askPasswordDatabase.
std::string userConfigHome(bool askPasswordDatabase);
