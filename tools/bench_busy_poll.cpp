// The benchmark's baseline: a window like the game's, drawn the same way (a
// picture on the CPU blitted to the window surface), that polls SDL for
// events and shows the whole picture again and again without ever waiting,
// the way a game loop that busy-polls would. `make bench` sets the game's
// CPU use against this one's.
//   bench_busy_poll [WIDTH HEIGHT]   (the game window's size; default 960 x 720)
#include <SDL.h>

#include <csignal>
#include <cstdlib>

namespace {
volatile std::sig_atomic_t stopping = 0;
void stop(int) { stopping = 1; }
}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);
    int width = argc > 2 ? std::atoi(argv[1]) : 960;
    int height = argc > 2 ? std::atoi(argv[2]) : 720;
    if (width < 160 || height < 120) width = 960, height = 720;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("busy poll", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!picture) return 1;
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_FillRect(picture, nullptr, 0xFF000000u);
    while (!stopping) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) stopping = 1;
        SDL_Surface* target = SDL_GetWindowSurface(window);
        if (!target) break;
        SDL_BlitSurface(picture, nullptr, target, nullptr);
        SDL_UpdateWindowSurface(window);
    }
    SDL_FreeSurface(picture);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
