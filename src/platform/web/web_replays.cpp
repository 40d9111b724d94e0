// The replays in the browser. Each game's replay is kept with the top ten in
// the game's folder, as on the desktop (scores/kept_replays.h), and the folder
// goes into the browser's storage when the game ends; the page lists them
// (Watch and Share). A #replay= link's replay, put in a file of its own by
// the page, is watched as in the window: its own clock and pace, steered by
// Space, Right or +, Left or -, Esc and the page's buttons; watching writes nothing.
#include <emscripten.h>

#include <string>
#include <vector>

#include "game/replay_player.h"
#include "model/replay_recorder.h"
#include "platform/keyboard.h"
#include "platform/own_files.h"
#include "platform/screen.h"
#include "platform/web/web_backend.h"
#include "scores/kept_replays.h"

namespace {

EM_JS(void, tellPageReplaysChanged, (), {
    if (zorbelkanPage.replaysChanged) zorbelkanPage.replaysChanged();
});

EM_JS(void, showReplayTitleInPage, (const char* title, int paused, int ended), {
    zorbelkanPage.showReplayTitle(UTF8ToString(title), paused != 0, ended != 0);
});

// At the game's end (never during a round): the replay is kept, and the
// folder goes into storage at the next wait, after the save's own store of
// "Zobl.dat"; a failure is the replay's alone and leaves the table as it is.
void keepAndStore(const Replay& replay) {
    keepReplay(replay);
    storeFolderLater();
    tellPageReplaysChanged();
}

// The screen as the game took the replay's last key, before the key did
// anything, for the page's tests (the sim's --last-key-shot).
std::vector<uint8_t> lastKeyScreen;

void keepLastKeyScreen(size_t keysTaken) {
    if (keysTaken == watchedReplay().keys.size()) lastKeyScreen.assign(theCanvas().pixels.begin(), theCanvas().pixels.end());
}

void showTitle() { showReplayTitleInPage(replayTitle().c_str(), replayPaused() ? 1 : 0, replayEnded() ? 1 : 0); }

// Appends "name":"text", the text's printable ASCII only, escaped.
void addJsonText(std::string& out, const char* name, const std::string& text) {
    out += name;
    out += ":\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127) out += c;
    }
    out += '"';
}

// Appends "name":number.
void addJsonNumber(std::string& out, const char* name, long number) {
    out += name;
    out += ':';
    out += std::to_string(number);
}

std::string trimmed(const char* text, size_t size) {
    std::string out(text, size);
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

bool isFile(const std::string& file) {
    std::vector<uint8_t> bytes;
    return !file.empty() && readOwnFile(file, kReplayMaxBytes, bytes).problem == OwnFileProblem::None;
}

enum SteerAction { kTogglePause = 0, kFaster = 1, kSlower = 2, kLeave = 3 };

void steer(int action) {
    if (!replayPlayerRunning()) return;
    const double now = webElapsedSeconds();
    switch (action) {
        case kTogglePause:
            if (!replayEnded()) setReplayPaused(!replayPaused(), now);
            break;
        case kFaster: replayFaster(now); break;
        case kSlower: replaySlower(now); break;
        case kLeave: leaveReplay(); break;
        default: return;
    }
    showTitle();
    wakeWaitingGame();
}

}  // namespace

void keepReplaysInStorage() {
    setReplaySink(keepAndStore);
    tellPageReplaysChanged();
}

std::string readLinkedReplay(const std::string& file, Replay& replay) {
    std::vector<uint8_t> bytes;
    const OwnFileResult read = readOwnFile(file, kReplayMaxBytes, bytes);
    if (read.problem == OwnFileProblem::TooLarge) return "too large for a replay";
    if (read.problem != OwnFileProblem::None) return "it cannot be read (" + read.why + ")";
    ReplayReading reading = decodeReplay(bytes.data(), bytes.size());
    if (reading.problem != ReplayProblem::None) return reading.why;
    replay = std::move(reading.replay);
    return "";
}

void watchReplayInPage(const Replay& replay) {
    setKeyCountObserver(keepLastKeyScreen);
    startReplayPlayer(replay, webElapsedSeconds());
    showTitle();
    playReplayToEnd(replay);
    showTitle();
    // The last screen stays until the viewer ends the watching.
    for (;;) replayWaitInPage(false, 1);
}

bool steerReplayByKey(const KeyPress& key) {
    if (!replayPlayerRunning()) return false;
    if (key.isChar(keys::kSpace)) steer(kTogglePause);
    else if (key.isScan(keys::kRight) || key.isChar('+')) steer(kFaster);
    else if (key.isScan(keys::kLeft) || key.isChar('-')) steer(kSlower);
    else if (key.isChar(keys::kEsc)) steer(kLeave);
    return true;  // no key of the viewer's reaches the recorded game
}

void pauseWatching() {
    if (replayPlayerRunning() && !replayEnded() && !replayPaused()) steer(kTogglePause);
}

extern "C" {

// The page's buttons: 0 pause or resume, 1 faster, 2 slower, 3 end the watching.
EMSCRIPTEN_KEEPALIVE void zorbelkan_steer_replay(int action) { steer(action); }

// The screen the replay's last key was taken on (224,000 attributes), or none yet.
EMSCRIPTEN_KEEPALIVE const uint8_t* zorbelkan_last_key_screen() {
    return lastKeyScreen.empty() ? nullptr : lastKeyScreen.data();
}

// Whether a game is in play (from Start to its end): leaving the page for a
// replay would end it.
EMSCRIPTEN_KEEPALIVE int zorbelkan_playing() { return recordingGame() ? 1 : 0; }

// The kept replays as JSON for the page's list: the top ten's entries, best
// first, each with its replay's file in the game's folder ("" when none is
// kept), then the last game's.
EMSCRIPTEN_KEEPALIVE const char* zorbelkan_replays() {
    static std::string json;
    const HighScoreTable table = storedTopTen();
    json = "{\"entries\":[";
    bool first = true;
    for (int rank = 1; rank <= kTopTen; ++rank) {
        const HighScoreEntry& entry = table.slot[rank];
        if (entry.entryScore <= 0) continue;
        const std::string file = replayFileOfRank(table, rank);
        json += first ? "{" : ",{";
        addJsonNumber(json, "\"rank\"", rank);
        addJsonText(json, ",\"name\"", trimmed(entry.playerName, 8));
        addJsonNumber(json, ",\"score\"", entry.entryScore);
        addJsonNumber(json, ",\"round\"", entry.roundPlayed);
        addJsonNumber(json, ",\"level\"", entry.levelPlayed);
        addJsonText(json, ",\"date\"", std::string(entry.datePlayed, 10));
        addJsonText(json, ",\"file\"", isFile(file) ? file : "");
        json += '}';
        first = false;
    }
    const std::string last = lastReplayFile();
    json += ']';
    addJsonText(json, ",\"last\"", isFile(last) ? last : "");
    json += '}';
    return json.c_str();
}

}  // extern "C"
