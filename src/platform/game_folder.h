// The folder the game plays in: it reads "zobl.fnt" and keeps "Zobl.dat" in
// its current folder, so at start it picks that folder and moves into it.
#pragma once
#include <string>

enum class GameFolderKind { Given, Current, PerUser };

struct GameFolder {
    std::string path;
    GameFolderKind kind = GameFolderKind::Current;
};

// The folder named on the command line when there is one; else the current
// folder when it holds a font (a game folder set up by hand); else the
// player's own "zorbelkan" folder under userDataHome.
GameFolder chooseGameFolder(const std::string& dataDir, bool currentHoldsFont, const std::string& userDataHome);

// Makes the folder (with its parents) when missing, copies fontSource in as
// "zobl.fnt" when a given or per-user folder has no font, and makes it
// the current folder. Gives "" or what went wrong, naming the folder.
std::string enterGameFolder(const GameFolder& folder, const std::string& fontSource);

// The current folder as an absolute path ("." when the system cannot tell).
std::string currentFolder();

// A name from the command line as seen from folder: the name itself when it
// is absolute (on Windows also one with a drive, such as "D:\games\a.zrp").
std::string fromFolder(const std::string& name, const std::string& folder);

// Both steps for the program's start, with the font that came with the game.
std::string enterGameFolder(const std::string& dataDir);
