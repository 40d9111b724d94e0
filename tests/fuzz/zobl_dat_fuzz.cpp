// "Zobl.dat" as any bytes: the table is loaded and shown in display mode, as
// when a player quits; then a score that beats the tenth entry is entered with
// a name, saved, and the file read back must hold the table as shown, with
// every byte beyond the ten records left as it was.
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "model/game_state.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "model/high_scores.h"
#include "scores/top_ten.h"

namespace {

// The keys a player gives while the screen waits: any key ends display mode,
// a name ends the entry (8 letters end it without Enter).
const char kTyped[] = "AB./ZQ\x08Y\r";
size_t typedNext = 0;
long waitsWithoutKey = 0;

void answerWhenAsked(WaitKind kind) {
    if (kind != WaitKind::ForKey || keyWaiting()) return;
    // A screen that keeps asking after every key has had its answer hangs.
    if (++waitsWithoutKey > 200) __builtin_trap();
    queueKey(KeyPress::character(static_cast<uint8_t>(kTyped[typedNext % (sizeof kTyped - 1)])));
    ++typedNext;
}

int32_t scoreOf(const std::string& file, int record) {
    int32_t score;
    std::memcpy(&score, file.data() + 28 * (record - 1) + 8, sizeof score);
    return score;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setUpFuzzProcess();
    selectGraphicsMode();
    setHeadlessWaitHook(answerWhenAsked);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeWholeFile("Zobl.dat", data, size);
    highScores = HighScoreTable{};
    gameState = GameState{};
    gameState.round = static_cast<int16_t>(size % 13);
    gameState.level = static_cast<Level>(size % 4);
    clearKeyBuffer();
    typedNext = 0;
    try {
        loadHighScores();
        waitsWithoutKey = 0;
        highScores.slot[kCandidateSlot].entryScore = 0;
        showTopTen(0);

        int32_t tenth = highScores.slot[kTopTen].entryScore;
        if (tenth == INT32_MAX) return 0;
        highScores.slot[kCandidateSlot].entryScore = tenth + 1;
        waitsWithoutKey = 0;
        showTopTen(1);
        saveHighScores();
    } catch (const FuzzRuntimeError&) {
        // Any bytes load: the file itself never causes a failure.
        __builtin_trap();
    }

    const std::string file = readWholeFileText("Zobl.dat");
    if (file.size() < 280) __builtin_trap();
    if (size > 280 && (file.size() != size || std::memcmp(file.data() + 280, data + 280, size - 280) != 0)) __builtin_trap();
    for (int n = 1; n <= kTopTen; ++n) {
        HighScoreEntry stored;
        std::memcpy(&stored, file.data() + 28 * (n - 1), sizeof stored);
        if (stored.isNewEntry != 0 || stored.entryScore != highScores.slot[n].entryScore) __builtin_trap();
        if (n > 1 && scoreOf(file, n) > scoreOf(file, n - 1)) __builtin_trap();
    }
    return 0;
}
