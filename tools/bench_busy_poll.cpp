// The benchmark's baseline: a window like the game's that polls SDL for
// events and presents a 640 x 350 picture again and again without ever
// waiting, the way a game loop that busy-polls would. `make bench` sets the
// game's CPU use against this one's.
#include <SDL.h>

#include <csignal>
#include <cstdint>
#include <vector>

namespace {
volatile std::sig_atomic_t stopping = 0;
void stop(int) { stopping = 1; }
}  // namespace

int main(int, char**) {
    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("busy poll", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) return 1;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 350);
    std::vector<uint32_t> pixels(640 * 350, 0xFF000000u);
    while (!stopping) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) stopping = 1;
        SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 4);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
