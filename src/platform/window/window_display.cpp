#include "platform/window/window_display.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <SDL_syswm.h>

#include "platform/png_writer.h"
#include "platform/screen.h"
#include "platform/window/letterbox.h"

namespace {

constexpr const char* kWindowTitle = "Zorbelkan II";
constexpr int kDefaultWidth = 960, kDefaultHeight = 720;

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* screenTexture = nullptr;  // 640 x 350, the canvas in its colours
SDL_Texture* prescaled = nullptr;      // the screen blown up by whole numbers
int prescaledWidth = 0, prescaledHeight = 0;
bool smoothScalingWorks = true;
uint64_t shownChanges = 0;
bool needsRedraw = true;
std::vector<uint32_t> rgbPixels(kScreenWidth * kScreenHeight);

// Twice the game's width when the desktop has room for it (every game pixel
// then two window pixels wide), else one and a half times, else the largest
// 4:3 size that fits; room is left for the window's frame.
void chooseWindowSize(int& width, int& height) {
    constexpr int kSizes[][2] = {{1280, 960}, {kDefaultWidth, kDefaultHeight}};
    width = kDefaultWidth;
    height = kDefaultHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    int roomWidth = usable.w - 32, roomHeight = usable.h - 64;
    for (const auto& size : kSizes) {
        if (size[0] <= roomWidth && size[1] <= roomHeight) {
            width = size[0];
            height = size[1];
            return;
        }
    }
    PixelRect fit = letterboxRect(roomWidth, roomHeight);
    width = std::max(fit.w, 320);
    height = std::max(fit.h, 240);
}

void copyCanvasToTexture() {
    const Canvas& canvas = theCanvas();
    std::array<uint32_t, 16> colors;
    for (int a = 0; a < 16; ++a) colors[a] = 0xFF000000u | attributeRgb(a);
    for (size_t i = 0; i < canvas.pixels.size(); ++i) rgbPixels[i] = colors[canvas.pixels[i]];
    SDL_UpdateTexture(screenTexture, nullptr, rgbPixels.data(), kScreenWidth * 4);
}

// The whole-number blow-up for a picture of dest's size; false when the
// renderer cannot do it, and the picture is then scaled nearest-neighbour.
bool preparePrescaled(const PixelRect& dest) {
    if (!smoothScalingWorks) return false;
    int w = kScreenWidth * prescaleFactor(dest.w, kScreenWidth);
    int h = kScreenHeight * prescaleFactor(dest.h, kScreenHeight);
    if (prescaled && w == prescaledWidth && h == prescaledHeight) return true;
    if (prescaled) SDL_DestroyTexture(prescaled);
    prescaled = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!prescaled || SDL_SetTextureScaleMode(prescaled, SDL_ScaleModeLinear) != 0) {
        if (prescaled) SDL_DestroyTexture(prescaled);
        prescaled = nullptr;
        smoothScalingWorks = false;
        return false;
    }
    prescaledWidth = w;
    prescaledHeight = h;
    return true;
}

void drawPicture() {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    PixelRect box = letterboxRect(outputWidth, outputHeight);
    SDL_Rect dest{box.x, box.y, box.w, box.h};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // A picture blown up by whole numbers needs no smoothing at all.
    bool exact = box.w % kScreenWidth == 0 && box.h % kScreenHeight == 0;
    if (!exact && preparePrescaled(box)) {
        SDL_SetRenderTarget(renderer, prescaled);
        SDL_RenderCopy(renderer, screenTexture, nullptr, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderCopy(renderer, prescaled, nullptr, &dest);
    } else {
        SDL_RenderCopy(renderer, screenTexture, nullptr, &dest);
    }
    SDL_RenderPresent(renderer);
}

// SDL falls back on drivers that draw into memory when no real display can
// be opened; the player would see nothing, so those count as no display
// unless asked for by name in SDL_VIDEODRIVER.
bool shownNowhere() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!driver || (asked && SDL_strcasecmp(asked, driver) == 0)) return false;
    return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0;
}

void sayNoDisplay(const char* what) {
    std::fprintf(stderr,
                 "Zorbelkan II: %s: %s\n"
                 "The game needs a graphical desktop (an X11 or Wayland display) to open its window.\n",
                 what, SDL_GetError());
}

}  // namespace

bool openDisplay() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        sayNoDisplay("no display could be opened");
        return false;
    }
    if (shownNowhere()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetError("no X11 or Wayland display was found (is DISPLAY set?)");
        sayNoDisplay("no display could be opened");
        return false;
    }
    int width = 0, height = 0;
    chooseWindowSize(width, height);
    window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        sayNoDisplay("the window could not be opened");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_SetWindowMinimumSize(window, 160, 120);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer)
        screenTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          kScreenWidth, kScreenHeight);
    if (!screenTexture) {
        sayNoDisplay("the window cannot be drawn in");
        closeDisplay();
        return false;
    }
    SDL_SetTextureScaleMode(screenTexture, SDL_ScaleModeNearest);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE))
        smoothScalingWorks = false;
    shownChanges = theCanvas().changes;
    needsRedraw = true;
    copyCanvasToTexture();
    drawPicture();
    return true;
}

void closeDisplay() {
    if (prescaled) SDL_DestroyTexture(prescaled);
    if (screenTexture) SDL_DestroyTexture(screenTexture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    prescaled = screenTexture = nullptr;
    renderer = nullptr;
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool presentIfChanged() {
    if (!renderer) return false;
    uint64_t changes = theCanvas().changes;
    if (changes == shownChanges && !needsRedraw) return false;
    if (changes != shownChanges) copyCanvasToTexture();
    shownChanges = changes;
    needsRedraw = false;
    drawPicture();
    return true;
}

void redrawWindowLater() { needsRedraw = true; }

void toggleFullScreen() {
    if (!window) return;
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
        SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    needsRedraw = true;
}

int windowEventDescriptor() {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return ConnectionNumber(info.info.x11.display);
#endif
    return -1;
}

std::string saveScreenshot() {
    for (int n = 1; n < 1000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "zorbelkan-shot-%03d.png", n);
        std::error_code ignored;
        if (std::filesystem::exists(name, ignored)) continue;
        return writeScreenPng(name, theCanvas()) ? name : "";
    }
    return "";
}
