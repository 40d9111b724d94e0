/*
 * Feeds keys to the game from the headless wait hook, taking one from a file-wide queue at each
 * key wait that finds the buffer empty.
 */
#include "support/key_script.h"

#include <deque>

#include "platform/headless/headless.h"

namespace {

std::deque<KeyPress> pending;
int idleWaits = 0;

void handOverAKey(WaitKind kind) {
    if (kind != WaitKind::ForKey || keyWaiting()) return;
    if (!pending.empty()) {
        queueKey(pending.front());
        pending.pop_front();
        idleWaits = 0;
        return;
    }
    // Counts only waits in a row with the queue spent; the 60001st throws.
    if (++idleWaits > 60000) throw KeyScriptExhausted{};
}

}  // namespace

void scriptKeys(const std::vector<KeyPress>& keys) {
    pending.assign(keys.begin(), keys.end());
    idleWaits = 0;
    setHeadlessWaitHook(handOverAKey);
}

std::vector<KeyPress> keysOf(const std::string& text) {
    std::vector<KeyPress> keys;
    for (char c : text) keys.push_back(KeyPress::character(static_cast<uint8_t>(c)));
    return keys;
}

size_t scriptedKeysLeft() { return pending.size(); }

// Read scriptedKeysLeft before this, as clearing the queue makes it 0.
void stopKeyScript() {
    pending.clear();
    setHeadlessWaitHook(nullptr);
}
