#include "platform/window/window_keys.h"

#include <array>

#include "platform/keyboard.h"
#include "platform/window/key_bindings.h"
#include "platform/window/key_table.h"

static_assert(sdl_scan::kReturn == SDL_SCANCODE_RETURN && sdl_scan::kEscape == SDL_SCANCODE_ESCAPE);
static_assert(sdl_scan::kBackspace == SDL_SCANCODE_BACKSPACE && sdl_scan::kTab == SDL_SCANCODE_TAB);
static_assert(sdl_scan::kSpace == SDL_SCANCODE_SPACE);
static_assert(sdl_scan::kF1 == SDL_SCANCODE_F1 && sdl_scan::kF10 == SDL_SCANCODE_F10);
static_assert(sdl_scan::kF11 == SDL_SCANCODE_F11 && sdl_scan::kF12 == SDL_SCANCODE_F12);
static_assert(sdl_scan::kInsert == SDL_SCANCODE_INSERT && sdl_scan::kDelete == SDL_SCANCODE_DELETE);
static_assert(sdl_scan::kHome == SDL_SCANCODE_HOME && sdl_scan::kEnd == SDL_SCANCODE_END);
static_assert(sdl_scan::kPageUp == SDL_SCANCODE_PAGEUP && sdl_scan::kPageDown == SDL_SCANCODE_PAGEDOWN);
static_assert(sdl_scan::kUp == SDL_SCANCODE_UP && sdl_scan::kDown == SDL_SCANCODE_DOWN);
static_assert(sdl_scan::kLeft == SDL_SCANCODE_LEFT && sdl_scan::kRight == SDL_SCANCODE_RIGHT);
static_assert(sdl_scan::kKeypadEnter == SDL_SCANCODE_KP_ENTER && sdl_scan::kKeypadPeriod == SDL_SCANCODE_KP_PERIOD);
static_assert(sdl_scan::kKeypad1 == SDL_SCANCODE_KP_1 && sdl_scan::kKeypad5 == SDL_SCANCODE_KP_5);
static_assert(sdl_scan::kKeypad9 == SDL_SCANCODE_KP_9 && sdl_scan::kKeypad0 == SDL_SCANCODE_KP_0);

namespace {

// Keys pressed while the window had focus and not yet let go. A repeat of
// a key not in here was held across a loss of focus and is ignored.
std::array<bool, SDL_NUM_SCANCODES> held{};
// Whether the text that follows a key press belongs to a key the game takes.
bool textWanted = true;

bool isEnter(SDL_Scancode code) { return code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER; }

// A key that types a character of the layout: while a name is typed, it types.
bool typesText(SDL_Keycode key) { return key >= 32 && key < 127; }

}  // namespace

WindowKeyAction handleKeyDown(const SDL_KeyboardEvent& event) {
    SDL_Scancode code = event.keysym.scancode;
    if (code < 0 || code >= SDL_NUM_SCANCODES) return WindowKeyAction::None;
    if (event.repeat && !held[code]) {
        textWanted = false;
        return WindowKeyAction::None;
    }
    held[code] = true;
    // Alt with a letter is no character on the PC; AltGr (the right Alt)
    // types the layout's third characters, such as @ on many keyboards.
    textWanted = (event.keysym.mod & (KMOD_LALT | KMOD_CTRL)) == 0;
    if (isEnter(code) && (event.keysym.mod & KMOD_ALT))
        return event.repeat ? WindowKeyAction::None : WindowKeyAction::ToggleFullScreen;
    if (code == kFullScreenScancode) return event.repeat ? WindowKeyAction::None : WindowKeyAction::ToggleFullScreen;
    if (code == kScreenshotScancode) return event.repeat ? WindowKeyAction::None : WindowKeyAction::SaveScreenshot;
    if (!(typingName() && typesText(event.keysym.sym))) {
        if (const std::optional<KeyPress> bound = boundGameKey(event.keysym.sym)) {
            textWanted = false;  // the key's character, if any, is not typed as well
            queueKey(*bound);
            return WindowKeyAction::None;
        }
    }
    const KeyPress key = translateScancode(code, (event.keysym.mod & KMOD_NUM) != 0);
    if (!gameKeyUnbound(key)) queueKey(key);
    return WindowKeyAction::None;
}

WindowKeyAction windowKeyAction(const SDL_KeyboardEvent& event) {
    const SDL_Scancode code = event.keysym.scancode;
    if (event.repeat) return WindowKeyAction::None;
    if ((isEnter(code) && (event.keysym.mod & KMOD_ALT)) || code == kFullScreenScancode) return WindowKeyAction::ToggleFullScreen;
    if (code == kScreenshotScancode) return WindowKeyAction::SaveScreenshot;
    return WindowKeyAction::None;
}

void handleKeyUp(const SDL_KeyboardEvent& event) {
    SDL_Scancode code = event.keysym.scancode;
    if (code >= 0 && code < SDL_NUM_SCANCODES) held[code] = false;
}

void handleTextInput(const SDL_TextInputEvent& event) {
    bool wanted = textWanted;
    textWanted = true;
    if (!wanted) return;
    for (const char* c = event.text; *c; ++c) {
        const KeyPress key = translateTextByte(*c);
        // An unbound Space still types a blank in a name.
        if (typingName() || !gameKeyUnbound(key)) queueKey(key);
    }
}

void releaseHeldKeys() {
    held.fill(false);
    textWanted = true;
}

void handleWindowFocusEvent(const SDL_WindowEvent& event) {
    if (event.event != SDL_WINDOWEVENT_FOCUS_LOST && event.event != SDL_WINDOWEVENT_MINIMIZED) return;
    releaseHeldKeys();
    requestPause();
}
