// The game in a window: SDL2 for the screen, keyboard and speaker.
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>

#include "game/game_loop.h"
#include "model/high_scores.h"
#include "model/replay_recorder.h"
#include "model/symbol_switch.h"
#include "platform/command_line.h"
#include "platform/game_folder.h"
#include "platform/own_files.h"
#include "platform/program.h"
#include "platform/window/gamepads.h"
#include "platform/window/key_bindings.h"
#include "platform/window/window_audio.h"
#include "platform/window/window_clock.h"
#include "platform/window/window_display.h"
#include "platform/window/window_place.h"
#include "platform/window/window_signals.h"
#include "platform/window/window_replay.h"
#include "scores/kept_replays.h"

namespace {

// Without a Wayland display named and no runtime folder to find one in,
// Wayland cannot be reached; SDL is asked for every other driver so that
// the Wayland library does not complain on the terminal while it is tried.
void leaveOutUnreachableWayland() {
    if (std::getenv("SDL_VIDEODRIVER") || std::getenv("XDG_RUNTIME_DIR")) return;
    const char* named = std::getenv("WAYLAND_DISPLAY");
    if (named && named[0] == '/') return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (!driver || SDL_strcasecmp(driver, "wayland") == 0) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += driver;
    }
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// How long the window's title carries what the player should know at start.
constexpr double kStartMessageSeconds = 6;

// The window's own keys appear on none of the game's screens, so the first
// start (no window.ini yet) names them in the title; a game without sound
// says so there too, where a player started from the menu sees it.
void showStartMessage(bool firstStart, bool sound) {
    std::string message;
    if (!sound) message = "no sound device";
    if (firstStart) message += std::string(message.empty() ? "" : "; ") + "F9 symbols, F11 full screen, F12 screenshot";
    if (!message.empty()) showTitleMessage(message, kStartMessageSeconds);
}

// A name from the command line, as seen from the folder the game started in.
std::string fromStartFolder(const std::string& name, const std::string& startFolder) {
    return fromFolder(name, startFolder);
}

// The replay --replay names: a file, the entry of rank 1 to 10, or the last
// game; "" or the line that says why it cannot be watched.
std::string readReplayToWatch(const std::string& what, const std::string& startFolder, Replay& replay) {
    std::string file;
    if (what == "last") {
        file = lastReplayFile();
    } else if (what.size() <= 2 && what.find_first_not_of("0123456789") == std::string::npos && std::stoi(what) >= 1 &&
               std::stoi(what) <= kTopTen) {
        file = replayFileOfRank(storedTopTen(), std::stoi(what));
        if (file.empty()) return "the top ten has no entry of rank " + what;
    } else {
        file = fromStartFolder(what, startFolder);
    }
    std::vector<uint8_t> bytes;
    const OwnFileResult read = readOwnFile(file, kReplayMaxBytes, bytes);
    if (read.problem == OwnFileProblem::NotFound && file != fromStartFolder(what, startFolder))
        return "no replay kept for " + what + " (" + file + ")";
    if (read.problem == OwnFileProblem::TooLarge) return file + ": too large for a replay: " + read.why;
    if (read.problem != OwnFileProblem::None) return file + ": cannot be read: " + read.why;
    ReplayReading reading = decodeReplay(bytes.data(), bytes.size());
    if (reading.problem != ReplayProblem::None) return file + ": " + reading.why;
    replay = std::move(reading.replay);
    return "";
}

std::string recordPath;

// Each game's replay kept with the top ten, and written to --record's file.
void keepAndRecord(const Replay& replay) {
    keepReplay(replay);
    if (recordPath.empty()) return;
    const OwnFileResult written = writeNewFile(recordPath, encodeReplay(replay));
    if (written.problem != OwnFileProblem::None)
        std::fprintf(stderr, "zorbelkan: cannot write the replay to %s: %s\n", recordPath.c_str(), written.why.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    ensureStandardDescriptors();
    const CommandLine command = readGameCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (command.verdict) {
        case CommandLineVerdict::Help: std::fputs(gameUsage().c_str(), stdout); return 0;
        case CommandLineVerdict::Version: std::puts(versionLine("zorbelkan").c_str()); return 0;
        case CommandLineVerdict::Bad:
            std::fputs(badCommandLine("zorbelkan", command.problem).c_str(), stderr);
            return 2;
        case CommandLineVerdict::Play: break;
    }
    const std::string startFolder = currentFolder();
    recordPath = fromStartFolder(command.record, startFolder);
    const std::string folderProblem = enterGameFolder(command.dataDir);
    if (!folderProblem.empty()) {
        std::fprintf(stderr, "zorbelkan: %s\n", folderProblem.c_str());
        return 1;
    }
    Replay replay;
    if (!command.replay.empty()) {
        const std::string problem = readReplayToWatch(command.replay, startFolder, replay);
        if (!problem.empty()) {
            std::fprintf(stderr, "zorbelkan: %s\n", problem.c_str());
            return 2;
        }
    }
    loadKeyBindings(keyBindingsPath());
    startClock();
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "zorbelkan: SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    leaveOutUnreachableWayland();
    std::error_code unknown;
    const std::string placePath = windowPlacePath();
    const bool firstStart = !placePath.empty() && !std::filesystem::exists(placePath, unknown) && !unknown;
    if (!openDisplay(command.window)) {
        SDL_Quit();
        return 1;
    }
    watchSignals();
    // The command line wins over the symbols remembered with the window.
    if (command.symbols) symbolsOn = *command.symbols ? 1 : 0;
    showStartMessage(firstStart, openAudio());
    openGamepads();
    SDL_StartTextInput();
    setReplaySink(keepAndRecord);
    int status = 0;
    try {
        if (command.replay.empty()) runGame();
        else watchReplayInWindow(replay, fromStartFolder(command.lastKeyShot, startFolder));
    } catch (const ProgramEnd& end) {
        // The game ended the program: the normal way out, or after an error
        // screen with the reason for the terminal.
        if (!end.message.empty()) std::fprintf(stderr, "%s\n", end.message.c_str());
        status = end.status;
    } catch (const std::exception& fault) {
        // Out of memory, say: the window's place is still kept below. A save
        // of the table is one write of a record made beforehand, so no fault
        // here leaves it half written.
        std::fprintf(stderr, "zorbelkan: stopped: %s\n", fault.what());
        status = 1;
    } catch (...) {
        std::fputs("zorbelkan: stopped: an unknown fault\n", stderr);
        status = 1;
    }
    closeGamepads();
    closeAudio();
    closeDisplay();
    SDL_Quit();
    return status;
}
