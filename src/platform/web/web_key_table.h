// Which key presses of the browser the game takes, and as what. The browser
// names a key by what it does under the player's keyboard layout ("a", "A",
// "ArrowLeft", "F1"), so letters come out as the layout types them. Free of
// the browser's API so that the tests can check it natively.
#pragma once
#include <string_view>

#include "platform/keyboard.h"

enum class WebKeyAction {
    Browser,     // not the game's: the browser keeps its own use of the key
    Game,        // the game's key; the browser's own use of it is prevented
    FullScreen,  // Alt+Enter or F11: full screen on and off
};

struct WebKey {
    WebKeyAction action = WebKeyAction::Browser;
    KeyPress key;
};

struct WebKeyModifiers {
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
};

constexpr KeyPress webCharacterKey(uint8_t c) { return KeyPress{1, {c, 0}}; }
constexpr KeyPress webExtendedKey(uint8_t scan) { return KeyPress{2, {0, scan}}; }

struct NamedWebKey {
    std::string_view name;
    KeyPress key;
};

// Keys that are no printable character, by the browser's name. The keypad's
// arrows and the like (NumLock off) carry the same names as the grey keys;
// with NumLock on they type digits, which come as characters.
constexpr NamedWebKey kWebKeyTable[] = {
    {"Enter", webCharacterKey(keys::kEnter)},
    {"Escape", webCharacterKey(keys::kEsc)},
    {"Backspace", webCharacterKey(keys::kBackspace)},
    {"Tab", webCharacterKey(keys::kTab)},
    {"F1", webExtendedKey(keys::kF1)},
    {"F2", webExtendedKey(keys::kF2)},
    {"F3", webExtendedKey(keys::kF3)},
    {"F4", webExtendedKey(keys::kF4)},
    {"F5", webExtendedKey(keys::kF5)},
    {"F6", webExtendedKey(keys::kF6)},
    {"F7", webExtendedKey(keys::kF7)},
    {"F8", webExtendedKey(keys::kF8)},
    {"F9", webExtendedKey(keys::kF9)},
    {"F10", webExtendedKey(keys::kF10)},
    {"Insert", webExtendedKey(keys::kInsert)},
    {"Delete", webExtendedKey(keys::kDelete)},
    {"Home", webExtendedKey(keys::kHome)},
    {"End", webExtendedKey(keys::kEnd)},
    {"PageUp", webExtendedKey(keys::kPgUp)},
    {"PageDown", webExtendedKey(keys::kPgDn)},
    {"ArrowUp", webExtendedKey(keys::kUp)},
    {"ArrowDown", webExtendedKey(keys::kDown)},
    {"ArrowLeft", webExtendedKey(keys::kLeft)},
    {"ArrowRight", webExtendedKey(keys::kRight)},
};

// A key name that is one printable ASCII character ("a", "/", " "); the game
// knows no character beyond ASCII.
constexpr bool isPrintableName(std::string_view name) {
    return name.size() == 1 && name[0] >= 32 && name[0] < 127;
}

// What a key press does. With Ctrl or the Command key held the browser keeps
// the press for its shortcuts (Ctrl+R, Ctrl+W, Ctrl+Shift+I), except that
// Ctrl with Alt is how some systems report AltGr, whose characters (such as @
// on many layouts) are typed text. Alt alone with a character types nothing,
// as on the PC; the game's other keys go to the game whatever else is held,
// so that Alt+Left does not leave the page. F12 stays the browser's.
constexpr WebKey translateWebKey(std::string_view name, WebKeyModifiers held) {
    if (held.meta) return {};
    if (held.ctrl && !held.alt) return {};
    if (isPrintableName(name)) {
        if (held.alt && !held.ctrl) return {};
        return {WebKeyAction::Game, webCharacterKey(static_cast<uint8_t>(name[0]))};
    }
    if (held.ctrl) return {};
    if (name == "F11" || (name == "Enter" && held.alt)) return {WebKeyAction::FullScreen, {}};
    for (const NamedWebKey& named : kWebKeyTable)
        if (named.name == name) return {WebKeyAction::Game, named.key};
    return {};
}
