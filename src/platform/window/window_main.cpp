// The game in a window: SDL2 for the screen, keyboard and speaker.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>

#include "game/game_loop.h"
#include "model/symbol_switch.h"
#include "platform/command_line.h"
#include "platform/game_folder.h"
#include "platform/program.h"
#include "platform/window/gamepads.h"
#include "platform/window/key_bindings.h"
#include "platform/window/window_audio.h"
#include "platform/window/window_clock.h"
#include "platform/window/window_display.h"
#include "platform/window/window_place.h"
#include "platform/window/window_signals.h"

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
    const std::string folderProblem = enterGameFolder(command.dataDir);
    if (!folderProblem.empty()) {
        std::fprintf(stderr, "zorbelkan: %s\n", folderProblem.c_str());
        return 1;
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
    int status = 0;
    try {
        runGame();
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
