// zorbelkan-sim: the game run headless, driven by commands one per line.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/headless/headless.h"
#include "platform/keyboard.h"

// A key by its name in the command language ("Enter", "F3", "c", ...).
std::optional<KeyPress> keyByName(std::string_view name);

// What a command asks of the game loop once its reply-free part is done.
enum class SimAction { None, Run, Idle, Quit };

struct SimCommand {
    SimAction action = SimAction::None;
    double seconds = 0;
    std::string reply;  // for commands that answer at once (key, shot, state, error, ...)
};

// Carries out one command line. Commands that change nothing but the key
// buffer, or only look (shot, state, tones), are done here; run and idle come
// back as an action for the caller to let the game run. The reply of a
// command that answers at once is appended to replies, with its newline;
// command.reply stays empty.
SimCommand executeSimCommand(std::string_view line, std::string& replies);
// The same, with the reply (without its newline) in command.reply.
SimCommand executeSimCommand(const std::string& line);

// The whole program: options, then commands from the script or standard input.
int runSim(int argc, char** argv);
