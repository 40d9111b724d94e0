// Where the window was when the game last ended: its size and position as a
// plain window, and whether it was maximised or full screen. Kept in
// $XDG_CONFIG_HOME/zorbelkan/window.ini (~/.config when that is unset) as
// lines of key=value. Free of SDL for the tests.
#pragma once
#include <optional>
#include <string>

struct WindowPlace {
    int x = 0, y = 0;           // the plain window's top-left corner on the desktop
    int width = 0, height = 0;  // the plain window's size
    bool maximised = false;     // maximised as a window (also under full screen)
    bool fullScreen = false;
    bool symbols = false;       // the blocks carried their colour-blind symbols (a file may leave it out)
};

// The place a file's text gives, or nothing for a text that is not one
// written by the game (missing keys, numbers out of range, foreign lines).
std::optional<WindowPlace> parseWindowPlace(const std::string& text);
std::string formatWindowPlace(const WindowPlace& place);

// $XDG_CONFIG_HOME/zorbelkan/window.ini, or under $HOME/.config; "" when
// neither is set.
std::string windowPlacePath();
// Reads the file; nothing when it is missing, unreadable or not the game's.
std::optional<WindowPlace> loadWindowPlace(const std::string& path);
// Writes it whole beside the old one and then puts it in its place, so a
// failure leaves the old file as it was; false on failure.
bool saveWindowPlace(const std::string& path, const WindowPlace& place);
