// Keys, focus and visibility from the browser. Key presses the game takes
// have the browser's own use of them prevented (F1 help, F3 find, F5 reload,
// Backspace back, arrows and Space scrolling); the others are left alone.
// A lost focus or a hidden tab asks for a pause, as F2 does in a round; the
// focus back, or the tab shown again, has the stored table read afresh.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cstring>

#include "game/replay_player.h"
#include "platform/keyboard.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_key_table.h"

namespace {

// The physical keys (the browser's codes) pressed while the page had focus
// and not yet let go. A repeat of a key not in here was held across a loss of
// focus and is ignored, as in the window.
constexpr int kHeldRoom = 16;
std::array<std::array<char, EM_HTML5_SHORT_STRING_LEN_BYTES>, kHeldRoom> held{};

int heldIndex(const char* code) {
    for (int i = 0; i < kHeldRoom; ++i)
        if (held[i][0] != '\0' && std::strncmp(held[i].data(), code, held[i].size()) == 0) return i;
    return -1;
}

void markHeld(const char* code) {
    if (code[0] == '\0' || heldIndex(code) >= 0) return;
    for (auto& slot : held)
        if (slot[0] == '\0') {
            std::strncpy(slot.data(), code, slot.size() - 1);
            return;
        }
}

void releaseHeldKeys() {
    for (auto& slot : held) slot.fill('\0');
}

EM_JS(void, toggleFullScreenInPage, (), {
    zorbelkanPage.toggleFullScreen();
});

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    WebKey key = translateWebKey(event->key, {event->ctrlKey != 0, event->altKey != 0, event->metaKey != 0});
    if (key.action == WebKeyAction::Browser) return EM_FALSE;
    bool heldAcrossFocusLoss = event->repeat && heldIndex(event->code) < 0;
    if (heldAcrossFocusLoss) return EM_TRUE;
    markHeld(event->code);
    if (key.action == WebKeyAction::FullScreen) {
        if (!event->repeat) toggleFullScreenInPage();
        return EM_TRUE;
    }
    // Watching a replay, the keys steer it.
    if (steerReplayByKey(key.key)) return EM_TRUE;
    queueKey(key.key);
    wakeWaitingGame();
    return EM_TRUE;
}

EM_BOOL onKeyUp(int, const EmscriptenKeyboardEvent* event, void*) {
    int i = heldIndex(event->code);
    if (i >= 0) held[i].fill('\0');
    return EM_FALSE;
}

// A replay's pauses are its own: the watching pauses instead.
void askForPause() {
    releaseHeldKeys();
    if (replayPlayerRunning()) {
        pauseWatching();
        return;
    }
    requestPause();
    wakeWaitingGame();
}

// The page's own fields and buttons taking and giving up the focus (the name
// field of a touch screen) send their events through the window too: only the
// window's own count.
bool isWindowEvent(const EmscriptenFocusEvent* event) {
    return event->nodeName[0] == '\0' || std::strcmp(event->nodeName, "#window") == 0;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent* event, void*) {
    if (isWindowEvent(event)) askForPause();
    return EM_FALSE;
}

// The page is the player's again; the next wait reads the stored table afresh.
void welcomeBack() {
    refreshScoresLater();
    wakeWaitingGame();
}

EM_BOOL onFocus(int, const EmscriptenFocusEvent* event, void*) {
    if (isWindowEvent(event)) welcomeBack();
    return EM_FALSE;
}

EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) askForPause();
    else welcomeBack();
    return EM_FALSE;
}

}  // namespace

void listenToWebEvents() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKeyDown);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKeyUp);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onBlur);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onFocus);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibilityChange);
}

// The game is over: the browser has its keys back (F5, Backspace, Tab, F1).
void stopListeningToWebEvents() {
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
}
