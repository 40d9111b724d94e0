#include "platform/window/window_display.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/backend.h"
#include "draw/game_icon.h"
#include "model/symbol_switch.h"
#include "platform/png_writer.h"
#include "platform/screen.h"
#include "platform/window/letterbox.h"
#include "platform/window/screenshot.h"
#include "platform/window/sharp_scaler.h"
#include "platform/window/window_place.h"

// The picture is drawn on the CPU into the window's own framebuffer (shared
// memory on X), and only where the screen changed: no GPU context is needed,
// which keeps start-up quick and memory small, and a changed timer digit
// costs a few window pixels instead of a whole frame.

namespace {

constexpr const char* kWindowTitle = "Zorbelkan II";
// The window's class on X11 and its app id on Wayland: the menu entry's name,
// so that the desktop puts the window with its entry and icon.
constexpr const char* kAppId = "io.github.zorbelkan.Zorbelkan";
constexpr int kDefaultWidth = 960, kDefaultHeight = 720;
// The screen is compared with what the window shows in tiles of this size.
constexpr int kTileWidth = 32, kTileHeight = 25;
constexpr int kTileColumns = kScreenWidth / kTileWidth, kTileRows = kScreenHeight / kTileHeight;
static_assert(kScreenWidth % kTileWidth == 0 && kScreenHeight % kTileHeight == 0);

SDL_Window* window = nullptr;
SDL_Surface* picture = nullptr;  // the whole window in 0xFFRRGGBB
ScalePlan plan;
Canvas shown;  // what the window shows
uint64_t shownChanges = 0;
bool needsRedraw = true;
constexpr int kMinimumWidth = 160, kMinimumHeight = 120;
WindowPlace place;  // the plain window's place, and how it is shown
std::string placePath;
// The window's title tells what became of a screenshot for a moment.
constexpr double kTitleMessageSeconds = 3;
double titleMessageUntil = -1;
// The remembered place is put right once the window manager has framed the
// window (see settlePlace), within this long of its being a plain window.
constexpr double kSettleSeconds = 2;
constexpr int kLargestFrame = 64;
bool placeToSettle = false;
double settleUntil = -1;  // from the first moment the window is plain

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
    // A small screen (320 x 200, say): the largest 4:3 window that fits,
    // down to the smallest the window allows.
    PixelRect fit = letterboxRect(std::max(roomWidth, kMinimumWidth), std::max(roomHeight, kMinimumHeight));
    width = std::max(fit.w, kMinimumWidth);
    height = std::max(fit.h, kMinimumHeight);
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

// Whether the display the window opens on shows its colours in a way the
// picture can be drawn in: SDL knows no pixel format for a palette display
// (8 bits a pixel) and gives one of fewer than 15 bits for others too small.
bool displayLacksColours(int& bits) {
    bits = 0;
    if (!SDL_WasInit(SDL_INIT_VIDEO) || shownNowhere()) return false;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    bits = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    return mode.format == SDL_PIXELFORMAT_UNKNOWN || bits < 15;
}

// Says what failed and what the game needs that is missing: a display at
// all, or one of enough colours (a display of 256 colours has a desktop,
// only not one the picture can be drawn on).
void sayNoDisplay(const char* what) {
    const std::string why = SDL_GetError();
    int bits = 0;
    if (displayLacksColours(bits)) {
        const std::string has = bits > 0 ? " (it has " + std::to_string(bits) + "-bit colour)"
                                         : " (a display of 256 colours or fewer has none)";
        std::fprintf(stderr,
                     "zorbelkan: %s: %s; the display has no 16- or 24-bit visual (TrueColor), which the game "
                     "needs for its window%s\n",
                     what, why.c_str(), has.c_str());
        return;
    }
    std::fprintf(stderr,
                 "zorbelkan: %s: %s; the game needs a graphical desktop\n",
                 what, why.c_str());
}

// Makes the picture the window's size, telling whether that changed; false
// when the window has no framebuffer.
bool fitPictureToWindow(bool& resized) {
    resized = false;
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return false;
    if (!picture || picture->w != target->w || picture->h != target->h) {
        if (picture) SDL_FreeSurface(picture);
        picture = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!picture) return false;
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        resized = true;
    }
    if (plan.outputWidth != target->w || plan.outputHeight != target->h) plan = planScaling(target->w, target->h);
    return true;
}

uint32_t* picturePixels() { return static_cast<uint32_t*>(picture->pixels); }
int picturePitch() { return picture->pitch / 4; }

void showPictureParts(std::vector<SDL_Rect>& parts) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target || parts.empty()) return;
    for (SDL_Rect& part : parts) {
        SDL_Rect to = part;
        SDL_BlitSurface(picture, &part, target, &to);
    }
    SDL_UpdateWindowSurfaceRects(window, parts.data(), static_cast<int>(parts.size()));
}

// The whole window anew: black bars and the picture.
// The picture is filled with the colour of attribute 0 and only the tiles
// that hold anything else are scaled: the first frame of the title, one
// block on black, costs a fraction of a whole picture.
void redrawEverything() {
    bool resized = false;
    if (!fitPictureToWindow(resized)) return;
    SDL_FillRect(picture, nullptr, 0xFF000000u);
    const Canvas& canvas = theCanvas();
    SDL_Rect box = {plan.box.x, plan.box.y, plan.box.w, plan.box.h};
    SDL_FillRect(picture, &box, 0xFF000000u | egaColorRgb(canvas.palette[0]));
    for (int row = 0; row < kTileRows; ++row) {
        for (int tile = 0; tile < kTileColumns; ++tile) {
            bool blank = true;
            for (int y = row * kTileHeight; y < (row + 1) * kTileHeight && blank; ++y) {
                const uint8_t* line = &canvas.pixels[static_cast<size_t>(y) * kScreenWidth + tile * kTileWidth];
                for (int x = 0; x < kTileWidth; ++x) blank = blank && (line[x] & 15) == 0;
            }
            if (blank) continue;
            PixelRect part = boxPartReading(plan, tile * kTileWidth, row * kTileHeight, (tile + 1) * kTileWidth - 1,
                                            (row + 1) * kTileHeight - 1);
            if (part.w > 0 && part.h > 0) paintBoxPart(plan, canvas, part, picturePixels(), picturePitch());
        }
    }
    shown = canvas;
    std::vector<SDL_Rect> whole = {{0, 0, picture->w, picture->h}};
    showPictureParts(whole);
}

// Only the tiles of the screen that differ from what the window shows, each
// row of tiles sent as runs of neighbouring changed tiles.
void redrawChangedTiles() {
    const Canvas& canvas = theCanvas();
    std::array<std::array<bool, kTileColumns>, kTileRows> changed{};
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* now = &canvas.pixels[static_cast<size_t>(y) * kScreenWidth];
        const uint8_t* before = &shown.pixels[static_cast<size_t>(y) * kScreenWidth];
        if (std::memcmp(now, before, kScreenWidth) == 0) continue;
        for (int tile = 0; tile < kTileColumns; ++tile)
            if (std::memcmp(now + tile * kTileWidth, before + tile * kTileWidth, kTileWidth) != 0)
                changed[y / kTileHeight][tile] = true;
    }
    std::vector<SDL_Rect> parts;
    for (int row = 0; row < kTileRows; ++row) {
        for (int tile = 0; tile < kTileColumns;) {
            if (!changed[row][tile]) {
                ++tile;
                continue;
            }
            int run = tile;
            while (run < kTileColumns && changed[row][run]) ++run;
            PixelRect part = boxPartReading(plan, tile * kTileWidth, row * kTileHeight, run * kTileWidth - 1,
                                            (row + 1) * kTileHeight - 1);
            if (part.w > 0 && part.h > 0) {
                paintBoxPart(plan, canvas, part, picturePixels(), picturePitch());
                parts.push_back({plan.box.x + part.x, plan.box.y + part.y, part.w, part.h});
            }
            tile = run;
        }
    }
    shown = canvas;
    showPictureParts(parts);
}

// Where the plain window is, kept up to date while it is neither maximised
// nor full screen, so that both can be left back to it and it can be
// remembered for the next run.
void notePlainPlace() {
    Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED)) return;
    place.maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    if (place.maximised) return;
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.width, &place.height);
}

// A remembered place is used only where a good part of the window lands on a
// display as it is now; a size larger than the display is brought down.
bool placeFitsADisplay(WindowPlace& remembered) {
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(d, &usable) != 0) continue;
        int overlapW = std::min(remembered.x + remembered.width, usable.x + usable.w) - std::max(remembered.x, usable.x);
        int overlapH = std::min(remembered.y + remembered.height, usable.y + usable.h) - std::max(remembered.y, usable.y);
        if (overlapW < 100 || overlapH < 60) continue;
        remembered.width = std::clamp(remembered.width, kMinimumWidth, std::max(kMinimumWidth, usable.w));
        remembered.height = std::clamp(remembered.height, kMinimumHeight, std::max(kMinimumHeight, usable.h));
        return true;
    }
    return false;
}

bool windowIsPlain() {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED |
                                          SDL_WINDOW_MAXIMIZED)) == 0;
}

// A window manager puts a new window's frame where its inside was asked
// for, so the remembered inside lands lower and to the right by the frame
// (also when the window is first unmaximised, if it started maximised). The
// first time the plain window is found off by what can only be its frame,
// it is put back where it was left. SDL moves a window's frame by the frame
// size it last heard of, which may be the maximised window's; the move is
// reckoned from that so the inside lands where it should. Gives whether the
// place is still to be put right.
bool settlePlace() {
    if (!placeToSettle) return false;
    if (!windowIsPlain()) return true;
    double now = backendElapsedSeconds();
    if (settleUntil < 0) settleUntil = now + kSettleSeconds;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    int offX = x - place.x, offY = y - place.y;
    if ((offX != 0 || offY != 0) && offX >= 0 && offY >= 0 && offX <= kLargestFrame && offY <= kLargestFrame) {
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
        SDL_SetWindowPosition(window, place.x - offX + left, place.y - offY + top);
        placeToSettle = false;
        return false;
    }
    // A desktop that puts the inside where it was asked gives no offset.
    if (now > settleUntil) placeToSettle = false;
    return placeToSettle;
}

std::string baseTitle = kWindowTitle;

void restoreTitle() {
    SDL_SetWindowTitle(window, baseTitle.c_str());
    titleMessageUntil = -1;
}

// The game's icon for the title bar and the task switcher.
void showGameIcon() {
    constexpr int kIconSize = 64;
    std::vector<uint32_t> pixels = gameIconPixels(kIconSize);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kIconSize, kIconSize, 32, kIconSize * 4,
                                                           SDL_PIXELFORMAT_RGB888);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

bool openDisplay(const WindowRequest& request) {
    // The window's own framebuffer, not one on top of OpenGL: SDL would open
    // a trial OpenGL context to choose, which costs a tenth of a second and a
    // hundred megabytes, and the picture needs no GPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The game reads no character beyond ASCII, so the locale's table of
    // compose sequences (thousands of lines, a good part of start-up on X) is
    // not read, unless the player names one of their own.
    SDL_setenv("XCOMPOSEFILE", "/dev/null", 0);
    // SDL 2 reads the window's class from these when it makes the window.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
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
    placePath = windowPlacePath();
    std::optional<WindowPlace> remembered = loadWindowPlace(placePath);
    // The symbols come back on even where the place itself no longer fits.
    if (remembered && remembered->symbols) symbolsOn = 1;
    if (remembered && !placeFitsADisplay(*remembered)) remembered.reset();
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (remembered) {
        place = *remembered;
        x = place.x;
        y = place.y;
    } else {
        chooseWindowSize(place.width, place.height);
    }
    // Full screen as the command line asks, or as the game was left.
    bool full = request.fullScreen.value_or(remembered && remembered->fullScreen);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (place.maximised) flags |= SDL_WINDOW_MAXIMIZED;
    window = SDL_CreateWindow(baseTitle.c_str(), x, y, place.width, place.height, flags);
    if (!window) {
        sayNoDisplay("the window could not be opened");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_SetWindowMinimumSize(window, kMinimumWidth, kMinimumHeight);
    showGameIcon();
    placeToSettle = remembered.has_value();
    if (full) toggleFullScreen();
    bool resized = false;
    if (!fitPictureToWindow(resized)) {
        sayNoDisplay("the window cannot be drawn in");
        closeDisplay();
        return false;
    }
    // Nothing is drawn until the game has drawn something: a black window
    // painted first would only put off the title.
    shownChanges = theCanvas().changes;
    needsRedraw = true;
    return true;
}

void closeDisplay() {
    if (window) {
        notePlainPlace();
        place.fullScreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        place.symbols = symbolsOn != 0;
        if (place.width > 0 && place.height > 0) saveWindowPlace(placePath, place);
    }
    if (picture) SDL_FreeSurface(picture);
    if (window) SDL_DestroyWindow(window);
    picture = nullptr;
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool presentIfChanged() {
    if (!window) return false;
    if (titleMessageUntil >= 0 && backendElapsedSeconds() >= titleMessageUntil) restoreTitle();
    const Canvas& canvas = theCanvas();
    if (canvas.changes == shownChanges && !needsRedraw) return false;
    shownChanges = canvas.changes;
    bool resized = false;
    if (!fitPictureToWindow(resized)) return false;
    if (needsRedraw || resized || canvas.palette != shown.palette) {
        needsRedraw = false;
        redrawEverything();
    } else {
        redrawChangedTiles();
    }
    return true;
}

bool displayNeedsShowing() { return window && (theCanvas().changes != shownChanges || needsRedraw); }

double nextDisplayMoment() { return titleMessageUntil; }

void redrawWindowLater() { needsRedraw = true; }

void windowMovedOrResized() {
    if (!window) return;
    needsRedraw = true;
    // Until the remembered place is put right, the plain window's moves are
    // the window manager's framing, not the player's.
    if (settlePlace() && windowIsPlain()) return;
    notePlainPlace();
}

void toggleFullScreen() {
    if (!window) return;
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!full) notePlainPlace();
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
        SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
        // Back to the window as it was before: maximised, or at its own size.
        if (full && place.maximised) SDL_MaximizeWindow(window);
    }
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

void showTitleMessage(const std::string& message, double seconds) {
    if (!window) return;
    SDL_SetWindowTitle(window, (std::string(kWindowTitle) + " - " + message).c_str());
    titleMessageUntil = backendElapsedSeconds() + seconds;
}

std::string saveScreenshot() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::vector<uint8_t> png;
    int error = 0;
    bool saved = encodeRgbPng(kScreenshotWidth, kScreenshotHeight,
                              screenAsSeen(theCanvas(), kScreenshotWidth, kScreenshotHeight), png);
    std::string name;
    if (saved) {
        name = saveScreenshotFile(local, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), error);
        saved = !name.empty();
    }
    if (saved) {
        showTitleMessage("Screenshot saved as " + name, kTitleMessageSeconds);
    } else {
        showTitleMessage(std::string("Screenshot not saved: ") +
                             (error ? std::strerror(error) : "the picture could not be made"),
                         kTitleMessageSeconds);
    }
    return saved ? name : "";
}

void setWindowBaseTitle(const std::string& title) {
    baseTitle = title;
    if (window && titleMessageUntil < 0) SDL_SetWindowTitle(window, baseTitle.c_str());
}
