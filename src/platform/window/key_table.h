// Which keys of a PC keyboard the window gives to the game, and as what.
// Kept free of SDL so that the tests can check it without a window: the
// numbers are SDL's scancodes (the USB usage codes of the physical keys),
// checked against SDL's own names where the window code includes SDL.
#pragma once
#include <cstdint>

#include "platform/keyboard.h"

namespace sdl_scan {
constexpr int kReturn = 40, kEscape = 41, kBackspace = 42, kTab = 43, kSpace = 44;
constexpr int kF1 = 58, kF2 = 59, kF3 = 60, kF4 = 61, kF5 = 62, kF6 = 63;
constexpr int kF7 = 64, kF8 = 65, kF9 = 66, kF10 = 67, kF11 = 68, kF12 = 69;
constexpr int kInsert = 73, kHome = 74, kPageUp = 75, kDelete = 76, kEnd = 77, kPageDown = 78;
constexpr int kRight = 79, kLeft = 80, kDown = 81, kUp = 82;
constexpr int kKeypadEnter = 88;
constexpr int kKeypad1 = 89, kKeypad2 = 90, kKeypad3 = 91, kKeypad4 = 92, kKeypad5 = 93;
constexpr int kKeypad6 = 94, kKeypad7 = 95, kKeypad8 = 96, kKeypad9 = 97, kKeypad0 = 98;
constexpr int kKeypadPeriod = 99;
}  // namespace sdl_scan

// F11 switches full screen on and off (as Alt+Enter does) and F12 takes a
// screenshot; the game never sees them.
constexpr int kFullScreenScancode = sdl_scan::kF11;
constexpr int kScreenshotScancode = sdl_scan::kF12;

// A key that is no printable character. Printable characters (letters,
// digits, Space, punctuation) come from the text the keyboard layout makes,
// so they are not in this table.
struct KeyMapping {
    int scancode;
    KeyPress key;
    bool keypadNavigation;  // the keypad's arrows and the like: only with NumLock off
};

constexpr KeyPress characterKey(uint8_t c) { return KeyPress{1, {c, 0}}; }
constexpr KeyPress extendedKey(uint8_t scan) { return KeyPress{2, {0, scan}}; }

constexpr KeyMapping kKeyTable[] = {
    {sdl_scan::kReturn, characterKey(keys::kEnter), false},
    {sdl_scan::kKeypadEnter, characterKey(keys::kEnter), false},
    {sdl_scan::kEscape, characterKey(keys::kEsc), false},
    {sdl_scan::kBackspace, characterKey(keys::kBackspace), false},
    {sdl_scan::kTab, characterKey(keys::kTab), false},
    {sdl_scan::kF1, extendedKey(keys::kF1), false},
    {sdl_scan::kF2, extendedKey(keys::kF2), false},
    {sdl_scan::kF3, extendedKey(keys::kF3), false},
    {sdl_scan::kF4, extendedKey(keys::kF4), false},
    {sdl_scan::kF5, extendedKey(keys::kF5), false},
    {sdl_scan::kF6, extendedKey(keys::kF6), false},
    {sdl_scan::kF7, extendedKey(keys::kF7), false},
    {sdl_scan::kF8, extendedKey(keys::kF8), false},
    {sdl_scan::kF9, extendedKey(keys::kF9), false},
    {sdl_scan::kF10, extendedKey(keys::kF10), false},
    {sdl_scan::kInsert, extendedKey(keys::kInsert), false},
    {sdl_scan::kDelete, extendedKey(keys::kDelete), false},
    {sdl_scan::kHome, extendedKey(keys::kHome), false},
    {sdl_scan::kEnd, extendedKey(keys::kEnd), false},
    {sdl_scan::kPageUp, extendedKey(keys::kPgUp), false},
    {sdl_scan::kPageDown, extendedKey(keys::kPgDn), false},
    {sdl_scan::kUp, extendedKey(keys::kUp), false},
    {sdl_scan::kDown, extendedKey(keys::kDown), false},
    {sdl_scan::kLeft, extendedKey(keys::kLeft), false},
    {sdl_scan::kRight, extendedKey(keys::kRight), false},
    {sdl_scan::kKeypad7, extendedKey(keys::kHome), true},
    {sdl_scan::kKeypad8, extendedKey(keys::kUp), true},
    {sdl_scan::kKeypad9, extendedKey(keys::kPgUp), true},
    {sdl_scan::kKeypad4, extendedKey(keys::kLeft), true},
    {sdl_scan::kKeypad6, extendedKey(keys::kRight), true},
    {sdl_scan::kKeypad1, extendedKey(keys::kEnd), true},
    {sdl_scan::kKeypad2, extendedKey(keys::kDown), true},
    {sdl_scan::kKeypad3, extendedKey(keys::kPgDn), true},
    {sdl_scan::kKeypad0, extendedKey(keys::kInsert), true},
    {sdl_scan::kKeypadPeriod, extendedKey(keys::kDelete), true},
};

// The key a pressed physical key gives the game, or none: printable keys are
// left to the text, and with NumLock on the keypad types digits as text too.
constexpr KeyPress translateScancode(int scancode, bool numLock) {
    for (const KeyMapping& mapping : kKeyTable)
        if (mapping.scancode == scancode) return (mapping.keypadNavigation && numLock) ? KeyPress{} : mapping.key;
    return KeyPress{};
}

// The key one byte of typed text gives: printable ASCII as itself. Bytes of
// other characters (UTF-8 sequences, all 128 and above) give nothing, as the
// game knows no character beyond ASCII.
constexpr KeyPress translateTextByte(char byte) {
    auto c = static_cast<unsigned char>(byte);
    return (c >= 32 && c < 127) ? characterKey(c) : KeyPress{};
}
