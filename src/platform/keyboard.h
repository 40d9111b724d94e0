// The keyboard, read without waiting, as the PC gives it.
#pragma once
#include <cstdint>

// Nothing (length 0), one character (length 1) or an extended key given as
// the character 0 followed by its scan code (length 2).
struct KeyPress {
    uint8_t length = 0;
    uint8_t bytes[2] = {0, 0};

    bool none() const { return length == 0; }
    bool isChar(uint8_t c) const { return length == 1 && bytes[0] == c; }
    bool isScan(uint8_t scan) const { return length == 2 && bytes[0] == 0 && bytes[1] == scan; }
    // The character with a..z turned into capitals; 0 for none or extended keys.
    uint8_t upperChar() const {
        if (length != 1) return 0;
        uint8_t c = bytes[0];
        return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c;
    }
    static KeyPress character(uint8_t c) { return KeyPress{1, {c, 0}}; }
    static KeyPress extended(uint8_t scan) { return KeyPress{2, {0, scan}}; }
};

namespace keys {
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;
constexpr uint8_t kSpace = 32;
constexpr uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64;
constexpr uint8_t kF7 = 65, kF8 = 66, kF9 = 67, kF10 = 68, kF11 = 133, kF12 = 134;
constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77;
constexpr uint8_t kEnd = 79, kDown = 80, kPgDn = 81, kInsert = 82, kDelete = 83;
}  // namespace keys

// Takes the oldest waiting key, or gives nothing when none waits. Finding the
// buffer empty counts as waiting for a key: the backend gets a moment to fetch
// events, show the screen and let time pass.
KeyPress readKeyPress();
// Takes the oldest waiting key without counting as a wait; used to empty the buffer.
KeyPress takeWaitingKey();
bool keyWaiting();
// Reads keys until none is waiting and throws them away.
void flushKeys();

// Told of every key the game takes (read or thrown away), as the game key it
// is, bindings and gamepads already turned into keys; nullptr for none.
using KeyTakenObserver = void (*)(const KeyPress& key);
void setKeyTakenObserver(KeyTakenObserver observer);

// For the backends: an event the game never knew (the window losing focus or
// being minimised, a hidden tab, a stopped process continued) asks for a
// pause. A round takes it as F2, one asked for during its banner, the bonus
// screen before it or any wait inside it as soon as its clock would run; one
// asked for at the menus is dropped when a game starts.
void requestPause();
// Takes a waiting pause request: true once per request.
bool takePauseRequest();
// Whether a request waits, without taking it.
bool pauseRequestWaiting();

// While a name is typed, the keys that type text give their text, whatever
// the player has bound them to; the backends ask.
void setTypingName(bool on);
bool typingName();

// For the backends: a key arrives. Keys beyond the buffer's room are lost, as on the PC.
void queueKey(KeyPress key);
void clearKeyBuffer();
void setKeyBufferCapacity(int keys);
