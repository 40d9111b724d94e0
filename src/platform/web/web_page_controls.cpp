// What the page around the game may do to it besides the keyboard: tick the
// box of the colour-blind symbols, hand over the keys of a gamepad (which the
// page reads through the browser's Gamepad API) and of the touch screen, and
// ask whether a name is being typed (the page then opens the phone's keyboard).
#include <emscripten.h>

#include <cstdint>

#include "model/symbol_switch.h"
#include "platform/keyboard.h"
#include "platform/web/web_backend.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE int zorbelkan_symbols() { return symbolsOn; }

// A round in play shows the change at once; its blocks follow the switch.
EMSCRIPTEN_KEEPALIVE void zorbelkan_set_symbols(int on) {
    symbolsOn = on != 0 ? 1 : 0;
    wakeWaitingGame();
}

// A key as the PC gives it: a character (extended 0) or an extended key's scan code.
EMSCRIPTEN_KEEPALIVE void zorbelkan_pad_key(int extended, int code) {
    const auto byte = static_cast<uint8_t>(code);
    const KeyPress key = extended != 0 ? KeyPress::extended(byte) : KeyPress::character(byte);
    if (steerReplayByKey(key)) return;  // watching a replay, they steer it
    queueKey(key);
    wakeWaitingGame();
}

EMSCRIPTEN_KEEPALIVE int zorbelkan_typing_name() { return typingName() ? 1 : 0; }

}  // extern "C"
