// Where the installed game's own files lie, found from the running executable
// so that the whole install can be moved to any prefix.
#pragma once
#include <string>

// The folder holding the running executable, "" when the system cannot tell.
std::string executableFolder();

// The font that came with the game: in the install's data folder beside the
// executable's (share/zorbelkan from bin), or beside the executable itself as
// in a build folder. "" when neither holds one.
std::string installedFontFile(const std::string& executableFolder);
