// Drives a modal screen on the headless backend, one key at a time: whenever
// the screen finds the keyboard empty, the screen is copied and the next key of
// the script is queued. A screen still asking for keys once the script has run
// out is a fault; it is stopped with ModalScriptRanOut instead of hanging.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen.h"

using ScreenPixels = std::array<uint8_t, kScreenWidth * kScreenHeight>;

struct ModalScriptRanOut {};

// Sets the headless backend up afresh (clock 0, empty keyboard) and installs the script.
void startModalScript(const std::vector<KeyPress>& keys);
// shots()[k]: the screen as it was when key k was asked for. One more shot
// than keys when the screen asked again after the last key.
const std::vector<ScreenPixels>& modalShots();
// The screen at each timed wait that follows a change of the screen: the
// steps of a flash, of an animation.
const std::vector<ScreenPixels>& timedShots();
// How often the screen asked for a key and found none.
long keyWaits();
// Keys of the script not yet handed over.
std::size_t modalKeysLeft();
void stopModalScript();

ScreenPixels currentScreen();
// Puts a copied screen back.
void putScreen(const ScreenPixels& pixels);
// Pixels that differ between two screens inside the rectangle (corners included).
int differingPixels(const ScreenPixels& a, const ScreenPixels& b, int x1, int y1, int x2, int y2);
inline int differingPixels(const ScreenPixels& a, const ScreenPixels& b) {
    return differingPixels(a, b, 0, 0, kScreenWidth - 1, kScreenHeight - 1);
}
inline int colorIn(const ScreenPixels& s, int x, int y) { return s[static_cast<size_t>(y * kScreenWidth + x)]; }

// A screen full of a pattern that no screen of the game draws, so that any
// pixel left changed by a modal screen shows.
void paintTestPattern();

// Key shorthands.
inline KeyPress scan(uint8_t code) { return KeyPress::extended(code); }
inline KeyPress chr(uint8_t c) { return KeyPress::character(c); }
