// The window game's command line: what the player asked for at start.
#pragma once
#include <optional>
#include <string>
#include <vector>

// What the command line asks of the window; unset leaves it to the game.
struct WindowRequest {
    std::optional<bool> fullScreen;
};

enum class CommandLineVerdict { Play, Help, Version, Bad };

struct CommandLine {
    CommandLineVerdict verdict = CommandLineVerdict::Play;
    WindowRequest window;
    std::string dataDir;  // "" when not given
    // --symbols or --no-symbols (the last wins): the blocks carry their
    // colour-blind symbols from the start, or not, whatever was remembered.
    std::optional<bool> symbols;
    std::string replay;   // --replay: a file, a rank 1 to 10 or "last"; "" to play
    std::string record;   // --record: each game's replay is also written there
    // --last-key-shot: with --replay, F12's picture of the screen the game
    // took the replay's last key on (the tests hold it against the sim's)
    std::string lastKeyShot;
    std::string problem;  // for Bad: what was wrong
};

// Reads the arguments after the program's name. The last of --fullscreen and
// --window wins; --help, then --version, win over playing, and one bad
// argument anywhere makes the whole line Bad.
CommandLine readGameCommandLine(const std::vector<std::string>& args);

// The version the build was made as ("2.0.0").
const char* gameVersion();
// "PROGRAM VERSION", the answer to --version.
std::string versionLine(const std::string& program);
// The usage text of the window game, ending in a newline.
std::string gameUsage();
// The one line a bad command line gets on standard error, newline included:
// "PROGRAM: PROBLEM; try 'PROGRAM --help'".
std::string badCommandLine(const std::string& program, const std::string& problem);
