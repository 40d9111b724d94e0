#include "model/replay_recorder.h"

#include <cstring>

#include "model/game_state.h"
#include "model/symbol_switch.h"
#include "platform/clock.h"
#include "platform/command_line.h"

namespace {

Replay current;
Replay finished;
bool recording = false;
bool held = false;
uint32_t lastKeyMs = 0;
ReplaySink sink = nullptr;

void takeDownKey(const KeyPress& key) {
    if (!recording || held || key.none()) return;
    const uint32_t now = millisecondsSinceStart();
    current.keys.push_back({now - lastKeyMs, key});
    lastKeyMs = now;
}

}  // namespace

void startRecording() {
    current = Replay{};
    current.gameVersion = gameVersion();
    current.level = gameState.level;
    current.soundOn = gameState.soundOn != 0;
    current.symbolsOn = symbolsOn != 0;
    current.date = todayDate();
    current.dayStartTicks = clockTicksAtStart();
    current.startMs = millisecondsSinceStart();
    current.randomState = randomGeneratorState();
    current.keys.reserve(4096);
    lastKeyMs = current.startMs;
    recording = true;
    held = false;
    setKeyTakenObserver(takeDownKey);
}

void holdRecording(bool hold) { held = hold; }

void noteGameKey(const KeyPress& key) { takeDownKey(key); }

void noteTableRead(const uint8_t* records) {
    if (!recording) return;
    current.hasTable = true;
    std::memcpy(current.table.data(), records, current.table.size());
}

void noteEntryName(const char* name) {
    if (!recording) return;
    current.result.name.assign(name, 8);
    current.result.name.erase(current.result.name.find_last_not_of(' ') + 1);
}

void finishRecording(GameEnding ending) {
    if (!recording) return;
    recording = false;
    setKeyTakenObserver(nullptr);
    current.result.ending = ending;
    current.result.score = gameState.score;
    current.result.round = gameState.round;
    finished = std::move(current);
    current = Replay{};
    if (sink) sink(finished);
}

void setReplaySink(ReplaySink newSink) { sink = newSink; }

const Replay& lastReplay() { return finished; }

bool recordingGame() { return recording; }
