/*
 * Keeps a first-in, first-out queue between the backend, which adds keys, and the game, which
 * takes them. Reading and flushing both go through takeWaitingKey, so the observer hears of each
 * key removed that way. The pause request and the name-typing state are plain flags that leave the
 * queue alone.
 */
#include "platform/keyboard.h"

#include <deque>

#include "platform/backend.h"

namespace {

// The PC's buffer holds 15 keys; the headless backend makes it larger so that
// a script can queue many keys at once.
int capacity = 15;
std::deque<KeyPress> waiting;
bool pauseRequested = false;
bool nameBeingTyped = false;
KeyTakenObserver keyTaken = nullptr;

}  // namespace

KeyPress readKeyPress() {
    if (waiting.empty()) {
        backendWait(WaitKind::ForKey, 0.01);
        // The wait may have queued a key, so the queue is looked at again.
        if (waiting.empty()) return {};
    }
    return takeWaitingKey();
}

KeyPress takeWaitingKey() {
    if (waiting.empty()) return {};
    KeyPress key = waiting.front();
    waiting.pop_front();
    if (keyTaken) keyTaken(key);
    return key;
}

void setKeyTakenObserver(KeyTakenObserver observer) { keyTaken = observer; }

bool keyWaiting() { return !waiting.empty(); }

void requestPause() { pauseRequested = true; }

void setTypingName(bool on) { nameBeingTyped = on; }
bool typingName() { return nameBeingTyped; }

bool pauseRequestWaiting() { return pauseRequested; }

bool takePauseRequest() {
    bool requested = pauseRequested;
    pauseRequested = false;
    return requested;
}

void flushKeys() {
    while (keyWaiting()) takeWaitingKey();
}

void queueKey(KeyPress key) {
    // When full, the newest key is dropped: with 15 waiting, the 16th is lost.
    if (key.none() || static_cast<int>(waiting.size()) >= capacity) return;
    waiting.push_back(key);
}

// Unlike flushKeys, this tells the observer nothing.
void clearKeyBuffer() { waiting.clear(); }

void setKeyBufferCapacity(int keys) { capacity = keys; }
