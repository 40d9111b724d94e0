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
uint64_t lastKeyMs = 0;
ReplaySink sink = nullptr;
KeyCountObserver keyCountObserver = nullptr;

// The benchmark's peer of the window game (zorbelkan-unrecorded, built for
// `make bench` only) records nothing, so that a round's keys can be timed
// with and without the recorder; the game and the sim always record.
#ifdef ZORBELKAN_UNRECORDED
constexpr bool kRecords = false;
#else
constexpr bool kRecords = true;
#endif

// The file counts the clock in 32-bit milliseconds from the program's start
// (49 days); a game still going beyond them is not recorded.
constexpr uint64_t kLastRecordableMs = 0xFFFFFFFFu;

void takeDownKey(const KeyPress& key) {
    if (!recording || held || key.none()) return;
    const uint64_t now = millisecondsSinceStart();
    if (now > kLastRecordableMs) {
        recording = false;
        setKeyTakenObserver(nullptr);
        return;
    }
    current.keys.push_back({static_cast<uint32_t>(now - lastKeyMs), key});
    lastKeyMs = now;
    if (keyCountObserver) keyCountObserver(current.keys.size());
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
    const uint64_t now = millisecondsSinceStart();
    current.startMs = static_cast<uint32_t>(now);
    current.randomState = randomGeneratorState();
    current.keys.reserve(4096);
    lastKeyMs = now;
    held = false;
    recording = kRecords && now <= kLastRecordableMs;
    setKeyTakenObserver(recording ? takeDownKey : nullptr);
}

void holdRecording(bool hold) { held = hold; }

void notePlatformPause() { takeDownKey(kPlatformPauseMark); }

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
    if (!recording || millisecondsSinceStart() > kLastRecordableMs) {
        recording = false;
        setKeyTakenObserver(nullptr);
        return;
    }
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

void setKeyCountObserver(KeyCountObserver observer) { keyCountObserver = observer; }
