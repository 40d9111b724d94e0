// The game in a window: SDL2 for the screen, keyboard and speaker.
#include <cstdio>
#include <exception>

#include <SDL.h>

#include "game/game_loop.h"
#include "platform/program.h"
#include "platform/window/window_audio.h"
#include "platform/window/window_clock.h"
#include "platform/window/window_display.h"

int main(int, char**) {
    ensureStandardDescriptors();
    startClock();
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "Zorbelkan II: SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    if (!openDisplay()) {
        SDL_Quit();
        return 1;
    }
    openAudio();
    SDL_StartTextInput();
    int status = 0;
    try {
        runGame();
    } catch (const ProgramEnd&) {
        // The game ended the program: the normal way out.
    } catch (const std::exception& fault) {
        std::fprintf(stderr, "Zorbelkan II stopped: %s\n", fault.what());
        status = 1;
    }
    closeAudio();
    closeDisplay();
    SDL_Quit();
    return status;
}
