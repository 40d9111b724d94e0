// Keys handed to the game one by one in a unit test on the headless backend:
// each key arrives only when the game asks for one and finds the buffer empty,
// so keys survive a flushKeys and a test sees exactly which keys were read.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/keyboard.h"

// Thrown when the game keeps waiting for a key after the script has run out
// (a minute of virtual time), so that a wrong screen fails instead of hanging.
struct KeyScriptExhausted {};

// Installs the wait hook and sets the keys still to come.
void scriptKeys(const std::vector<KeyPress>& keys);
// Each character of text as a key.
std::vector<KeyPress> keysOf(const std::string& text);
// Keys not handed over yet.
size_t scriptedKeysLeft();
// Removes the hook.
void stopKeyScript();
