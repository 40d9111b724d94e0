// Keys of the player's choosing: $XDG_CONFIG_HOME/zorbelkan/keys.ini binds
// game keys to more keys of the keyboard, by SDL's key names, one a line:
//
//   # the round with the left hand
//   Left = A
//   Right = D
//   Enter = S
//   F3 = Tab
//   F1 = none        the F1 key itself gives nothing now (keys bound to F1 still do)
//
// The defaults stay bound unless a line says none. A line that cannot be
// used is reported once on standard error and left out; the rest still count.
#pragma once
#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/keyboard.h"

struct KeyBinding {
    SDL_Keycode key;
    KeyPress gameKey;
    int line;
};

struct KeyBindings {
    std::vector<KeyBinding> added;
    std::vector<KeyPress> unbound;  // game keys whose own keys give nothing
};

struct KeyBindingsRead {
    KeyBindings bindings;
    std::vector<std::string> problems;  // "line N: what is wrong", one a bad line
};

// The game key a name of keys.ini stands for: Left, Right, Up, Down, Home,
// End, PgUp, PgDn, Enter, Space, Esc, Backspace, F1, F2, F3, F9, F10 (in any
// case); nothing for another name.
std::optional<KeyPress> gameKeyNamed(const std::string& name);

// Reads the text of a keys.ini.
KeyBindingsRead parseKeyBindings(const std::string& text);

// $XDG_CONFIG_HOME/zorbelkan/keys.ini, or under $HOME/.config; "" without either.
std::string keyBindingsPath();
// Reads the file and puts its bindings in force, reporting each bad line on
// standard error; a missing file binds nothing and says nothing.
void loadKeyBindings(const std::string& path);
// Puts bindings in force (the tests use it directly); empty ones restore the defaults.
void useKeyBindings(const KeyBindings& bindings);

// The game key the player bound a key to, if any.
std::optional<KeyPress> boundGameKey(SDL_Keycode key);
// Whether the player took a game key off its own keys.
bool gameKeyUnbound(const KeyPress& key);
