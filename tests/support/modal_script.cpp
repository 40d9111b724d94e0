/*
 * Plays a key list into a modal screen from the headless wait hook and records copies of the
 * canvas as it goes. Key waits and timed waits fill separate lists, and both stay readable after
 * the script is stopped, until the next start clears them.
 */
#include "support/modal_script.h"

#include "platform/headless/headless.h"

namespace {

std::vector<KeyPress> script;
size_t nextKey = 0;
std::vector<ScreenPixels> shots;
long idleWaits = 0;
std::vector<ScreenPixels> timed;
uint64_t lastTimedChange = 0;
long keyWaitCount = 0;

void onWait(WaitKind kind) {
    if (kind == WaitKind::Timed) {
        if (theCanvas().changes != lastTimedChange) {
            timed.push_back(theCanvas().pixels);
            lastTimedChange = theCanvas().changes;
        }
        return;
    }
    ++keyWaitCount;
    if (nextKey < script.size()) {
        shots.push_back(theCanvas().pixels);
        queueKey(script[nextKey++]);
        idleWaits = 0;
        return;
    }
    // Only the first wait after the last key takes a shot, so two keys give at most three shots.
    if (idleWaits == 0) shots.push_back(theCanvas().pixels);
    if (++idleWaits > 1000) throw ModalScriptRanOut{};
}

}  // namespace

void startModalScript(const std::vector<KeyPress>& keys) {
    configureHeadless({});
    clearKeyBuffer();
    script = keys;
    nextKey = 0;
    shots.clear();
    idleWaits = 0;
    timed.clear();
    // Starts from the present count, so drawing done before the script is not taken for a first
    // timed step.
    lastTimedChange = theCanvas().changes;
    keyWaitCount = 0;
    setHeadlessWaitHook(onWait);
}

const std::vector<ScreenPixels>& modalShots() { return shots; }

const std::vector<ScreenPixels>& timedShots() { return timed; }

long keyWaits() { return keyWaitCount; }

size_t modalKeysLeft() { return script.size() - nextKey; }

void stopModalScript() {
    setHeadlessWaitHook(nullptr);
    script.clear();
    nextKey = 0;
}

ScreenPixels currentScreen() { return theCanvas().pixels; }

void putScreen(const ScreenPixels& pixels) {
    theCanvas().pixels = pixels;
    // Writing the pixels directly bypasses the change count; without this step a timed wait would
    // miss the restored screen.
    ++theCanvas().changes;
}

int differingPixels(const ScreenPixels& a, const ScreenPixels& b, int x1, int y1, int x2, int y2) {
    int count = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (colorIn(a, x, y) != colorIn(b, x, y)) ++count;
    return count;
}

void paintTestPattern() {
    // Blocks 3 wide and 5 high: (4, 5) gives 1 + 7 = 8.
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) setPixel(x, y, (x / 3 + y / 5 * 7) % 16);
}
