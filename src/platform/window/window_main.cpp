// The game in a window: SDL2 for the screen, keyboard and speaker.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include <SDL.h>

#include "game/game_loop.h"
#include "model/replay_recorder.h"
#include "model/symbol_switch.h"
#include "platform/command_line.h"
#include "platform/game_folder.h"
#include "platform/program.h"
#include "platform/window/gamepads.h"
#include "platform/window/key_bindings.h"
#include "platform/window/window_audio.h"
#include "platform/window/window_clock.h"
#include "platform/window/window_display.h"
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

}  // namespace

int main(int argc, char** argv) {
    ensureStandardDescriptors();
    const CommandLine command = readGameCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (command.verdict) {
        case CommandLineVerdict::Help: std::fputs(gameUsage().c_str(), stdout); return 0;
        case CommandLineVerdict::Version: std::puts(versionLine("zorbelkan").c_str()); return 0;
        case CommandLineVerdict::Bad:
            std::fprintf(stderr, "zorbelkan: %s\n%s", command.problem.c_str(), gameUsage().c_str());
            return 2;
        case CommandLineVerdict::Play: break;
    }
    const std::string folderProblem = enterGameFolder(command.dataDir);
    if (!folderProblem.empty()) {
        std::fprintf(stderr, "zorbelkan: %s\n", folderProblem.c_str());
        return 1;
    }
    if (command.symbols) symbolsOn = 1;
    loadKeyBindings(keyBindingsPath());
    startClock();
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "Zorbelkan II: SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    leaveOutUnreachableWayland();
    if (!openDisplay(command.window)) {
        SDL_Quit();
        return 1;
    }
    openAudio();
    openGamepads();
    SDL_StartTextInput();
    setReplaySink(keepReplay);
    int status = 0;
    try {
        runGame();
    } catch (const ProgramEnd& end) {
        // The game ended the program: the normal way out, or after an error
        // screen with the reason for the terminal.
        if (!end.message.empty()) std::fprintf(stderr, "%s\n", end.message.c_str());
        status = end.status;
    } catch (const std::exception& fault) {
        std::fprintf(stderr, "Zorbelkan II stopped: %s\n", fault.what());
        status = 1;
    }
    closeGamepads();
    closeAudio();
    closeDisplay();
    SDL_Quit();
    return status;
}
