#include "platform/headless/sim_replay.h"

#include <cstdio>
#include <limits>
#include <vector>

#include "game/game_loop.h"
#include "game/replay_player.h"
#include "model/replay_file.h"
#include "model/replay_recorder.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/own_files.h"
#include "platform/png_writer.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "platform/speaker.h"
#include "scores/kept_replays.h"

namespace {

// Without a key to come, a game ends within a round's time and its closing
// screens; one still going long after its last key has gone another way.
constexpr int64_t kStallAfterLastKeyMs = 10 * 60 * 1000;

struct PlaybackStalled {};

// The recorded keys by the moment each was taken.
std::vector<int64_t> moments;
const Replay* playing = nullptr;
size_t nextKey = 0;

// Plays every key due at or before the moment the game sees next.
void playKeysDue(int64_t seenAtMs) {
    while (nextKey < moments.size() && moments[nextKey] <= seenAtMs) playRecordedKey(playing->keys[nextKey++].key);
}

// At each wait the keys the game took a millisecond on go in; between keys
// the clock leaps straight to the wait before the next.
void feedRecordedKeys(WaitKind) {
    const int64_t now = headlessElapsedMs();
    const size_t before = nextKey;
    playKeysDue(now + 1);
    if (nextKey != before) return;
    if (nextKey < moments.size()) {
        allowHeadlessLeap(moments[nextKey] - 1);
        return;
    }
    const int64_t giveUpAt = (moments.empty() ? playing->startMs : moments.back()) + kStallAfterLastKeyMs;
    if (now >= giveUpAt) throw PlaybackStalled{};
    allowHeadlessLeap(giveUpAt);
}

const char* endingName(GameEnding ending) {
    switch (ending) {
        case GameEnding::Lost: return "lost";
        case GameEnding::Won: return "won";
        case GameEnding::Quit: return "quit";
    }
    return "?";
}

std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;  // names hold A to Z, blank, full stop and slash only
    }
    return out + "\"";
}

bool writeShot(const std::string& path) {
    return path.ends_with(".pgm") ? writeScreenPgm(path, theCanvas()) : writeScreenPng(path, theCanvas());
}

std::string lastKeyShot;
bool lastKeyShotWritten = false;
void shootAtLastKey(size_t keysTaken) {
    if (keysTaken == playing->keys.size()) lastKeyShotWritten = writeShot(lastKeyShot);
}

bool gameFinished = false;
void noteFinished(const Replay&) { gameFinished = true; }

std::string resultJson(const ReplayResult& result, int level) {
    return "\"score\":" + std::to_string(result.score) + ",\"round\":" + std::to_string(result.round) +
           ",\"level\":" + std::to_string(level) + ",\"name\":" + jsonText(result.name) + ",\"ending\":\"" +
           endingName(result.ending) + "\"";
}

bool sameResult(const ReplayResult& a, const ReplayResult& b) {
    return a.ending == b.ending && a.score == b.score && a.round == b.round && a.name == b.name;
}

int refuse(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "zorbelkan-sim: %s: %s\n", path.c_str(), why.c_str());
    return 2;
}

std::string recordPath;
bool keepingReplays = false;

void writeRecordedReplay(const Replay& replay) {
    if (keepingReplays) keepReplay(replay);
    if (recordPath.empty()) return;
    const OwnFileResult written = writeNewFile(recordPath, encodeReplay(replay));
    if (written.problem != OwnFileProblem::None)
        std::fprintf(stderr, "zorbelkan-sim: cannot write the replay to %s: %s\n", recordPath.c_str(), written.why.c_str());
}

}  // namespace

int verifyReplayFile(const std::string& path, const ReplayShots& shots) {
    std::vector<uint8_t> bytes;
    const OwnFileResult read = readOwnFile(path, kReplayMaxBytes, bytes);
    if (read.problem == OwnFileProblem::TooLarge) return refuse(path, "too large for a replay: " + read.why);
    if (read.problem != OwnFileProblem::None) return refuse(path, "cannot be read: " + read.why);
    const ReplayReading reading = decodeReplay(bytes.data(), bytes.size());
    if (reading.problem != ReplayProblem::None) return refuse(path, reading.why);
    const Replay& replay = reading.replay;
    // The game draws with its font: without one there is nothing to play.
    std::vector<uint8_t> font;
    if (readOwnFile("zobl.fnt", 1 << 16, font).problem != OwnFileProblem::None || font.empty()) {
        std::fprintf(stderr, "zorbelkan-sim: zobl.fnt: not found in the current folder, the replay cannot be played\n");
        return 2;
    }

    playing = &replay;
    nextKey = 0;
    moments.clear();
    int64_t moment = replay.startMs;
    for (const ReplayKey& key : replay.keys) moments.push_back(moment += key.afterMs);

    HeadlessOptions options;
    // The middle of the recorded tick, so that the clock counts the same ticks.
    options.dayStartSeconds = (static_cast<double>(replay.dayStartTicks) + 0.5) / kClockTicksPerSecond;
    options.date = replay.date;
    options.seed = 0;  // unused: the generator takes the replay's state at Start
    options.startMs = replay.startMs;
    configureHeadless(options);
    clearKeyBuffer();
    gameFinished = false;
    setReplaySink(noteFinished);  // watching writes nothing
    setHeadlessWaitHook(feedRecordedKeys);
    lastKeyShot = shots.atLastKey;
    lastKeyShotWritten = false;
    setKeyCountObserver(lastKeyShot.empty() ? nullptr : shootAtLastKey);
    playKeysDue(replay.startMs);

    try {
        playRecordedGame(replay);
    } catch (const ProgramEnd& end) {
        // Yes to the quit prompt ends the program, as it did in the game; an
        // error screen (no font here) ends it with a failure.
        if (end.status != 0 && !gameFinished) {
            setHeadlessWaitHook(nullptr);
            setReplaySink(nullptr);
            setKeyCountObserver(nullptr);
            std::fprintf(stderr, "zorbelkan-sim: %s\n", end.message.c_str());
            return 2;
        }
    } catch (const PlaybackStalled&) {
    }
    setHeadlessWaitHook(nullptr);
    setReplaySink(nullptr);
    setKeyCountObserver(nullptr);
    playing = nullptr;
    std::string shotProblem;
    if (!shots.atEnd.empty() && !writeShot(shots.atEnd)) shotProblem = "cannot write the shot " + shots.atEnd;
    if (!lastKeyShot.empty() && !lastKeyShotWritten)
        shotProblem = replay.keys.empty() ? "the replay has no key to shoot the screen of"
                                          : "cannot write the shot " + lastKeyShot + " (or the last key was not taken)";

    const Replay& replayed = lastReplay();
    const bool ended = gameFinished;
    const bool allKeysTaken = ended && replayed.keys.size() == replay.keys.size();
    const bool verified = allKeysTaken && sameResult(replayed.result, replay.result);
    ReplayResult reached = replayed.result;
    if (!ended) reached = ReplayResult{};
    std::string line = std::string("{\"verified\":") + (verified ? "true" : "false") + "," +
                       resultJson(reached, replay.level) + ",\"keys\":" + std::to_string(ended ? replayed.keys.size() : 0) +
                       ",\"recorded\":{" + resultJson(replay.result, replay.level) +
                       ",\"keys\":" + std::to_string(replay.keys.size()) + "}}";
    std::puts(line.c_str());
    std::fflush(stdout);
    if (!shotProblem.empty()) {
        std::fprintf(stderr, "zorbelkan-sim: %s\n", shotProblem.c_str());
        return 2;
    }
    return verified ? 0 : 1;
}

void recordReplaysTo(const std::string& path, bool keep) {
    recordPath = path;
    keepingReplays = keep;
    setReplaySink(path.empty() && !keep ? nullptr : writeRecordedReplay);
}
