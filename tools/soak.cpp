// The monkey soak: whole games on the headless screen from random keys, with
// everything that must always hold checked after every key the game takes.
//
//   zorbelkan-soak [--games N] [--seed S] [--replay RUN_SEED] [--verbose]
//
// Each program run (start-up to one of the game's exits) gets a seed of its
// own, from which everything in it follows: the game's random numbers, the
// keys, the clock and date, and the "Zobl.dat" it starts with. A broken
// invariant names that seed; --replay runs that one program run again.
//
// Games are played in two manners, chosen per game: a monkey that presses any
// key at random at a human pace (its rounds end on time), and a player that
// mostly makes good moves at once, so rounds are won and games reach round 11,
// with disturbing keys (F1, F2, ESC then N, F10, F3, keys without a meaning)
// mixed in. Levels and the sound switch are set through the menus.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "game/game_loop.h"
#include "model/game_state.h"
#include "model/state_json.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/png_writer.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "model/high_scores.h"

// The soak is linked with --wrap for these, to watch every modal screen save
// and put back what it covers, and to know when the round loop polls. The
// wrappers and the originals go by the linker's names, given as asm labels:
// C linkage would not let them return a C++ record.
SavedRect realSaveRect(int x1, int y1, int x2, int y2) __asm__("__real__Z8saveRectiiii");
void realRestoreRect(const SavedRect& saved, int x, int y) __asm__("__real__Z11restoreRectRK9SavedRectii");
void realUpdateRoundTimer() __asm__("__real__Z16updateRoundTimerv");
SavedRect wrapSaveRect(int x1, int y1, int x2, int y2) __asm__("__wrap__Z8saveRectiiii");
void wrapRestoreRect(const SavedRect& saved, int x, int y) __asm__("__wrap__Z11restoreRectRK9SavedRectii");
void wrapUpdateRoundTimer() __asm__("__wrap__Z16updateRoundTimerv");

namespace {

// The games asked for have been played: unwinds the game from the wait hook.
struct SoakStop {};

enum class Manner { Monkey, Player };

struct Options {
    long games = 300;
    uint64_t seed = 1;
    bool replay = false;
    uint32_t replaySeed = 0;
    bool verbose = false;
};
Options options;

struct Totals {
    long runs = 0, games = 0, keys = 0, roundsPlayed = 0, roundsWon = 0, gamesToLastRound = 0;
    long faultsInjected = 0, tableSaves = 0, pauses = 0, modalsChecked = 0, monkeyGames = 0, playerGames = 0;
    long gamesAtLevel[4] = {0, 0, 0, 0};
    long gamesSoundOff = 0;
};
Totals totals;

// One program run.
struct Run {
    uint32_t seed = 0;
    std::mt19937_64 rng;
    Manner manner = Manner::Player;
    int16_t wantedLevel = 1;
    int16_t wantedSound = 1;
    std::deque<KeyPress> planned;
    int64_t nextKeyAtMs = 0;
    int64_t lastKeyAskMs = 0;
    bool keySinceCheck = false;
    KeyPress lastKey;
    std::string recentKeys;

    int16_t lastRound = -1;
    int16_t lastTimeLeft = 0;
    float lastPauseEnd = 0;
    int16_t soundAtLastCheck = 1;

    // A pause of the round (F1, F2, ESC): the screen before, to compare after.
    bool pauseOpen = false;
    std::vector<uint8_t> beforePause;
    int16_t timeLeftBeforePause = 0;
    int16_t soundBeforePause = 0;
    long roundOfPause = 0;  // the round (counted over the whole run) the pause was in
    long roundsStarted = 0;

    // A file step made to fail: its kind, which occurrence, how often in a row, with what number.
    bool faulty = false;
    FileStep faultStep = FileStep::Open;
    int faultAt = 0, faultTimes = 0, stepsSeen = 0;
    int16_t faultNumber = 0;

    std::string initialTable;  // "Zobl.dat" as the run began ("" when missing)
    std::string lastTable;
};
Run run;

bool timerCalledSinceWait = false;

std::string startFolder;

// ---------------------------------------------------------------- failure

std::string keyName(const KeyPress& key) {
    if (key.length == 1) {
        uint8_t c = key.bytes[0];
        if (c == keys::kEnter) return "Enter";
        if (c == keys::kEsc) return "Esc";
        if (c == keys::kSpace) return "Space";
        if (c == keys::kBackspace) return "Backspace";
        if (c == keys::kTab) return "Tab";
        return std::string(1, static_cast<char>(c));
    }
    if (key.length == 2) return "scan" + std::to_string(key.bytes[1]);
    return "none";
}

[[noreturn]] void fail(const std::string& what) {
    std::string picture = startFolder + "/soak-failure.png";
    writeScreenPng(picture, theCanvas());
    std::fprintf(stderr,
                 "zorbelkan-soak: INVARIANT BROKEN: %s\n"
                 "  run seed %u (replay: zorbelkan-soak --replay %u), game %ld, %ld keys so far, t=%lld ms\n"
                 "  last keys: %s\n  screen: %s\n  state: %s\n",
                 what.c_str(), run.seed, run.seed, totals.games, totals.keys,
                 static_cast<long long>(headlessElapsedMs()), run.recentKeys.c_str(), picture.c_str(),
                 gameStateJson().c_str());
    std::exit(1);
}

// The message is only put together when the check fails.
#define REQUIRE(holds, what) \
    do {                     \
        if (!(holds)) fail(what); \
    } while (0)

// ---------------------------------------------------------------- modal screens

// The two-pixel ring just outside a saved rectangle: a screen that draws one
// pixel beyond what it saved leaves it changed when it closes.
struct OpenRect {
    int x1, y1, x2, y2;
    int16_t soundOn;
    std::vector<uint8_t> ring;
};
std::vector<OpenRect> openRects;

template <typename Visit>
void forRing(int x1, int y1, int x2, int y2, Visit visit) {
    for (int y = y1 - 2; y <= y2 + 2; ++y)
        for (int x = x1 - 2; x <= x2 + 2; ++x) {
            bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
            if (inside || x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) continue;
            visit(x, y);
        }
}

// The title strip holds the sound indicator, which F10 changes under any screen.
bool inTitleStrip(int, int y) { return y <= 17; }

}  // namespace

SavedRect wrapSaveRect(int x1, int y1, int x2, int y2) {
    OpenRect open{x1, y1, x2, y2, gameState.soundOn, {}};
    forRing(x1, y1, x2, y2, [&](int x, int y) { open.ring.push_back(static_cast<uint8_t>(pixelAt(x, y))); });
    if (openRects.size() >= 64) openRects.erase(openRects.begin());
    openRects.push_back(std::move(open));
    return realSaveRect(x1, y1, x2, y2);
}

void wrapRestoreRect(const SavedRect& saved, int x, int y) {
    realRestoreRect(saved, x, y);
    for (size_t i = openRects.size(); i-- > 0;) {
        const OpenRect& open = openRects[i];
        if (open.x1 != x || open.y1 != y || open.x2 - open.x1 + 1 != saved.width || open.y2 - open.y1 + 1 != saved.height)
            continue;
        size_t k = 0;
        bool soundChanged = open.soundOn != gameState.soundOn;
        forRing(open.x1, open.y1, open.x2, open.y2, [&](int px, int py) {
            int was = open.ring[k++];
            if (soundChanged && inTitleStrip(px, py)) return;
            if (pixelAt(px, py) != was) {
                char what[200];
                std::snprintf(what, sizeof what,
                              "a screen over (%d,%d)-(%d,%d) closed, but pixel (%d,%d) beside it changed from %d to %d",
                              open.x1, open.y1, open.x2, open.y2, px, py, was, pixelAt(px, py));
                fail(what);
            }
        });
        ++totals.modalsChecked;
        openRects.erase(openRects.begin() + static_cast<long>(i), openRects.end());
        return;
    }
    char what[160];
    std::snprintf(what, sizeof what, "a %d x %d rectangle was put back at (%d,%d), where none of that size was saved",
                  saved.width, saved.height, x, y);
    fail(what);
}

void wrapUpdateRoundTimer() {
    realUpdateRoundTimer();
    // Once the time is up the round ends without reading another key.
    timerCalledSinceWait = gameState.timedOut == 0;
}

namespace {

bool topRectIs(int x1, int y1, int x2, int y2) {
    if (openRects.empty()) return false;
    const OpenRect& top = openRects.back();
    return top.x1 == x1 && top.y1 == y1 && top.x2 == x2 && top.y2 == y2;
}
bool mainMenuUp() { return topRectIs(225, 75, 435, 193); }
bool levelMenuUp() { return topRectIs(225, 75, 435, 225); }

// ---------------------------------------------------------------- checks

void checkBoard() {
    const GameState& g = gameState;
    int sum = 0;
    for (int c = 1; c <= kColumns; ++c) {
        int h = board.columnHeight[c];
        REQUIRE(h >= 0 && h <= kColumnHeight, "column " + std::to_string(c) + " has height " + std::to_string(h));
        sum += h;
        bool seen[16] = {};
        for (int k = 1; k <= h; ++k) {
            int color = board.boardCell[k][c];
            REQUIRE(color >= 0 && color <= 9, "column " + std::to_string(c) + " holds colour " + std::to_string(color));
            REQUIRE(!seen[color], "column " + std::to_string(c) + " holds colour " + std::to_string(color) + " twice");
            seen[color] = true;
        }
        if (board.columnComplete[c]) {
            REQUIRE(h == kColumnHeight, "complete column " + std::to_string(c) + " is " + std::to_string(h) + " high");
        } else {
            REQUIRE(h < kColumnHeight, "column " + std::to_string(c) + " holds ten blocks but is not complete");
        }
    }
    REQUIRE(sum == g.blocksOnBoard,
            "blocksOnBoard " + std::to_string(g.blocksOnBoard) + " but the columns hold " + std::to_string(sum));
}

void checkRoundState(bool inRoundPoll) {
    const GameState& g = gameState;
    REQUIRE(g.round >= 0 && g.round <= kLastRound, "round " + std::to_string(g.round));
    if (g.round < 1) return;
    REQUIRE(g.topCursor >= 1 && g.topCursor <= 3, "topCursor " + std::to_string(g.topCursor));
    REQUIRE(g.prevTopCursor >= 1 && g.prevTopCursor <= 3, "prevTopCursor " + std::to_string(g.prevTopCursor));
    REQUIRE(g.columnCursor >= 1 && g.columnCursor <= kColumns, "columnCursor " + std::to_string(g.columnCursor));
    REQUIRE(g.prevColumnCursor >= 1 && g.prevColumnCursor <= kColumns,
            "prevColumnCursor " + std::to_string(g.prevColumnCursor));
    REQUIRE(g.colorChangesLeft >= 0 && g.colorChangesLeft <= g.colorChangesPerRound,
            "colorChangesLeft " + std::to_string(g.colorChangesLeft));
    if (!inRoundPoll) return;
    const auto& top = topBox.topColors;
    for (int s = 1; s <= 3; ++s)
        REQUIRE(top[s] >= 0 && top[s] <= 9, "candidate " + std::to_string(s) + " has colour " + std::to_string(top[s]));
    REQUIRE(top[1] != top[2] && top[1] != top[3] && top[2] != top[3],
            "candidates " + std::to_string(top[1]) + " " + std::to_string(top[2]) + " " + std::to_string(top[3]) +
                " are not all different");
    REQUIRE(g.score == scoreFor(g.roundBaseScore, g.pointsPerBlock, g.blocksOnBoard),
            "score " + std::to_string(g.score) + " is not roundBaseScore " + std::to_string(g.roundBaseScore) + " + " +
                std::to_string(g.pointsPerBlock) + " x " + std::to_string(g.blocksOnBoard));
}

// Runs at every poll of the round loop: the clock only counts down, except
// that a pause may hand back the part of a second the clock's rounding took.
void checkTimer() {
    GameState& g = gameState;
    REQUIRE(g.timeLeft <= g.timeLimit, "timeLeft " + std::to_string(g.timeLeft) + " above timeLimit");
    REQUIRE(g.timeLeft > 0 && !g.timedOut, "the round polls keys with timeLeft " + std::to_string(g.timeLeft));
    bool pauseEnded = g.pauseEndTime != run.lastPauseEnd;
    if (g.round == run.lastRound) {
        int allowed = run.lastTimeLeft + (pauseEnded ? 1 : 0);
        REQUIRE(g.timeLeft <= allowed, "timeLeft rose from " + std::to_string(run.lastTimeLeft) + " to " +
                                           std::to_string(g.timeLeft) + (pauseEnded ? " over a pause" : ""));
    }
    run.lastTimeLeft = g.timeLeft;
    run.lastPauseEnd = g.pauseEndTime;
}

// Back in the round after F1, F2 or ESC answered No: the clock stood still
// and the screen is as it was, legend item and all.
void checkAfterPause() {
    const GameState& g = gameState;
    run.pauseOpen = false;
    // A round may run out of time at once after a pause, and never poll again.
    if (run.roundsStarted != run.roundOfPause) return;
    ++totals.pauses;
    REQUIRE(std::abs(g.timeLeft - run.timeLeftBeforePause) <= 1,
            "a pause changed timeLeft from " + std::to_string(run.timeLeftBeforePause) + " to " + std::to_string(g.timeLeft));
    bool timerChanged = g.timeLeft != run.timeLeftBeforePause;
    bool soundChanged = g.soundOn != run.soundBeforePause;
    const auto& now = theCanvas().pixels;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            if (soundChanged && inTitleStrip(x, y)) continue;
            if (timerChanged && x >= 18 && x <= 127 && y >= 288 && y <= 312) continue;
            size_t at = static_cast<size_t>(y) * kScreenWidth + x;
            if (now[at] != run.beforePause[at]) {
                char what[160];
                std::snprintf(what, sizeof what, "after a pause of the round, pixel (%d,%d) is %d, not %d as before", x, y,
                              now[at], run.beforePause[at]);
                fail(what);
            }
        }
}

// The table is saved in place: nothing but the two files ever stands in the folder.
void checkFolder() {
    DIR* folder = ::opendir(".");
    if (!folder) fail("cannot read the game's folder");
    std::string strays;
    while (dirent* entry = ::readdir(folder)) {
        std::string name = entry->d_name;
        if (name != "." && name != ".." && name != "zobl.fnt" && name != "Zobl.dat") strays += " " + name;
    }
    ::closedir(folder);
    REQUIRE(strays.empty(), "files besides zobl.fnt and Zobl.dat in the folder:" + strays);
}

// "Zobl.dat" is always a whole table: as the run found it, or ten sorted
// records with the bytes beyond them kept.
void checkTableFile() {
    std::string file;
    int fd = ::open("Zobl.dat", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char chunk[4096];
        for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) file.append(chunk, static_cast<size_t>(got));
        ::close(fd);
    }
    if (file == run.lastTable) return;
    run.lastTable = file;
    checkFolder();
    if (file == run.initialTable) return;
    ++totals.tableSaves;
    size_t expected = std::max<size_t>(run.initialTable.size(), 280);
    REQUIRE(file.size() == expected,
            "Zobl.dat is " + std::to_string(file.size()) + " bytes, not " + std::to_string(expected));
    if (run.initialTable.size() > 280)
        REQUIRE(file.compare(280, std::string::npos, run.initialTable, 280, std::string::npos) == 0,
                "the bytes of Zobl.dat beyond its ten records changed");
    int32_t previous = 0;
    for (int n = 1; n <= kTopTen; ++n) {
        HighScoreEntry entry;
        std::memcpy(&entry, file.data() + 28 * (n - 1), sizeof entry);
        REQUIRE(entry.isNewEntry == 0, "record " + std::to_string(n) + " of Zobl.dat is marked new");
        if (n > 1)
            REQUIRE(entry.entryScore <= previous, "records of Zobl.dat out of order at record " + std::to_string(n));
        previous = entry.entryScore;
    }
}

void checkTones() {
    std::vector<RecordedTone> played = takeRecordedTones();
    bool offThroughout = run.soundAtLastCheck == 0 && gameState.soundOn == 0 && !run.lastKey.isScan(keys::kF10);
    if (offThroughout)
        REQUIRE(played.empty(), "a tone sounded (" + std::to_string(played.front().hz) + " Hz) with the sound off");
    run.soundAtLastCheck = gameState.soundOn;
}

void checkAfterKey(bool inRoundPoll) {
    checkBoard();
    checkRoundState(inRoundPoll);
    checkTableFile();
    checkTones();
    if (run.pauseOpen && inRoundPoll) checkAfterPause();
}

// ---------------------------------------------------------------- keys

KeyPress ch(char c) { return KeyPress::character(static_cast<uint8_t>(c)); }
KeyPress scan(uint8_t code) { return KeyPress::extended(code); }

int randomBelow(int n) { return static_cast<int>(run.rng() % static_cast<uint64_t>(n)); }

// mm-dd-yyyy, built digit by digit: through printf g++ cannot see that the
// numbers are small and warns (-Wformat-truncation) in an unoptimised build.
std::string dateText(int month, int day, int year) {
    auto two = [](int value) { return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)}; };
    return two(month).append("-").append(two(day)).append("-").append(std::to_string(year));
}
bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(run.rng) < p; }

struct WeightedKey {
    KeyPress key;
    int weight;
};

// Any key at all, Esc seldom (Esc then N goes on; Esc Y, Esc Esc or Esc in
// the main menu end the program).
const std::vector<WeightedKey>& monkeyKeys() {
    static const std::vector<WeightedKey> table = {
        {ch('\r'), 30},         {scan(keys::kLeft), 14}, {scan(keys::kRight), 14}, {ch(' '), 8},
        {scan(keys::kHome), 8}, {scan(keys::kPgUp), 8},  {scan(keys::kUp), 10},    {scan(keys::kDown), 10},
        {scan(keys::kF3), 4},   {ch('c'), 3},            {ch('C'), 2},             {scan(keys::kF10), 3},
        {scan(keys::kF2), 2},   {scan(keys::kF1), 2},    {scan(keys::kEnd), 2},    {scan(keys::kPgDn), 3},
        {ch('n'), 2},           {ch('y'), 1},            {ch('A'), 2},             {ch('z'), 1},
        {ch('.'), 1},           {ch('/'), 1},            {ch('\b'), 2},            {ch('\t'), 1},
        {scan(keys::kF4), 1},   {scan(keys::kF12), 1},   {scan(keys::kInsert), 1}, {ch('7'), 1},
        {ch('\x1b'), 1},
    };
    return table;
}

KeyPress pick(const std::vector<WeightedKey>& table) {
    int total = 0;
    for (const WeightedKey& k : table) total += k.weight;
    int at = randomBelow(total);
    for (const WeightedKey& k : table) {
        if (at < k.weight) return k.key;
        at -= k.weight;
    }
    return table.front().key;
}

// Keys for the screens between rounds: name entry, banners, the table, the
// instructions, the About box, the prompt.
KeyPress dialogKey() {
    static const std::vector<WeightedKey> table = {
        {ch('\r'), 6}, {ch(' '), 3},  {ch('A'), 3},  {ch('k'), 2},          {ch('Z'), 2},
        {ch('.'), 1},  {ch('/'), 1},  {ch('\b'), 2}, {scan(keys::kLeft), 1}, {scan(keys::kPgDn), 2},
        {ch('n'), 2},  {ch('N'), 1},  {ch('3'), 1},  {scan(keys::kF10), 1},  {ch('\x1b'), 1},
    };
    return pick(table);
}

// The player's move: the candidate and column that keep a column growing,
// the highest column first; a colour change when nothing fits.
KeyPress playerMove() {
    const GameState& g = gameState;
    int bestSlot = 0, bestColumn = 0, bestHeight = -1;
    for (int s = 1; s <= 3; ++s) {
        int color = topBox.topColors[s];
        for (int c = 1; c <= kColumns; ++c) {
            if (board.columnComplete[c]) continue;
            bool present = false;
            for (int k = 1; k <= board.columnHeight[c]; ++k) present |= board.boardCell[k][c] == color;
            if (present) continue;
            int height = board.columnHeight[c];
            if (height > bestHeight || (height == bestHeight && std::abs(c - g.columnCursor) < std::abs(bestColumn - g.columnCursor))) {
                bestHeight = height;
                bestSlot = s;
                bestColumn = c;
            }
        }
    }
    if (bestSlot == 0) {
        if (g.colorChangesLeft > 0) return chance(0.5) ? scan(keys::kF3) : ch('c');
        // Nothing fits and no change is left: give up the lowest column.
        int lowest = 0;
        for (int c = 1; c <= kColumns; ++c)
            if (!board.columnComplete[c] && (lowest == 0 || board.columnHeight[c] < board.columnHeight[lowest])) lowest = c;
        bestColumn = lowest;
        bestSlot = g.topCursor;
    }
    if (bestSlot != g.topCursor) return (bestSlot == g.topCursor % 3 + 1) ? (chance(0.5) ? ch(' ') : scan(keys::kPgUp)) : scan(keys::kHome);
    if (bestColumn != g.columnCursor) {
        int right = (bestColumn - g.columnCursor + kColumns) % kColumns;
        return right <= kColumns / 2 ? scan(keys::kRight) : scan(keys::kLeft);
    }
    int how = randomBelow(10);
    return how < 8 ? ch('\r') : (how == 8 ? scan(keys::kUp) : scan(keys::kDown));
}

// A key that interrupts the player's play, with what it takes to go on.
KeyPress disturbance() {
    switch (randomBelow(9)) {
        case 0: {
            int pages = randomBelow(4);
            for (int i = 0; i < pages; ++i) run.planned.push_back(chance(0.7) ? scan(keys::kPgDn) : scan(keys::kPgUp));
            run.planned.push_back(ch('\x1b'));
            return scan(keys::kF1);
        }
        case 1:
            run.planned.push_back(chance(0.3) ? scan(keys::kF10) : ch('x'));
            return scan(keys::kF2);
        case 2:
            // No: N, or Left/Right over to No and Enter; now and then Yes.
            if (chance(0.01)) {
                run.planned.push_back(chance(0.5) ? ch('y') : ch('\x1b'));
            } else if (chance(0.5)) {
                run.planned.push_back(ch(chance(0.5) ? 'n' : 'N'));
            } else {
                run.planned.push_back(scan(keys::kRight));
                run.planned.push_back(ch('\r'));
                run.planned.push_back(ch('n'));
            }
            return ch('\x1b');
        case 3: return scan(keys::kF10);
        case 4: return scan(keys::kF3);
        case 5: return ch('\t');
        case 6: return scan(keys::kF5);
        case 7: return scan(keys::kEnd);
        default: return ch('q');
    }
}

// The player at the main menu: the level wanted, the sound wanted, then Start.
KeyPress playerMenuKey() {
    const GameState& g = gameState;
    if (levelMenuUp()) {
        run.planned.clear();
        for (int i = 1; i < run.wantedLevel; ++i) run.planned.push_back(scan(keys::kDown));
        run.planned.push_back(ch('\r'));
        return scan(keys::kHome);
    }
    if (chance(0.08)) {
        // A look at the instructions or the About box on the way.
        if (chance(0.5)) {
            run.planned.push_back(ch('\x1b'));
            return scan(keys::kF1);
        }
        run.planned.push_back(scan(keys::kDown));
        run.planned.push_back(scan(keys::kDown));
        run.planned.push_back(scan(keys::kDown));
        run.planned.push_back(ch('\r'));
        return scan(keys::kHome);
    }
    if (g.level != run.wantedLevel) {
        run.planned.push_back(scan(keys::kDown));
        run.planned.push_back(ch('\r'));
        return scan(keys::kHome);
    }
    if (g.soundOn != run.wantedSound) return scan(keys::kF10);
    run.planned.push_back(ch('\r'));
    return scan(keys::kHome);
}

KeyPress chooseKey(bool inRoundPoll) {
    if (!run.planned.empty()) {
        KeyPress key = run.planned.front();
        run.planned.pop_front();
        return key;
    }
    if (run.manner == Manner::Monkey) {
        KeyPress key = pick(monkeyKeys());
        if (inRoundPoll && key.isChar(keys::kEsc) && chance(0.85)) run.planned.push_back(ch('n'));
        return key;
    }
    if (inRoundPoll) return chance(0.06) ? disturbance() : playerMove();
    if (mainMenuUp() || levelMenuUp()) return playerMenuKey();
    return dialogKey();
}

int64_t keyDelayMs() {
    if (run.manner == Manner::Monkey) return randomBelow(600);
    return randomBelow(4) == 0 ? randomBelow(40) : 0;
}

// ---------------------------------------------------------------- the hook

void startGameLoopPass() {
    run.manner = chance(0.4) ? Manner::Monkey : Manner::Player;
    run.wantedLevel = static_cast<int16_t>(1 + randomBelow(3));
    run.wantedSound = chance(0.7) ? 1 : 0;
}

void noteRound(bool inRoundPoll) {
    GameState& g = gameState;
    if (g.round == run.lastRound) return;
    if (g.round == 0) {
        startGameLoopPass();
    } else if (g.round == 1 || g.round == run.lastRound + 1) {
        ++run.roundsStarted;
        if (g.round == 1) {
            if (totals.games >= options.games && !options.replay) throw SoakStop{};
            ++totals.games;
            ++(run.manner == Manner::Monkey ? totals.monkeyGames : totals.playerGames);
            if (g.level >= 1 && g.level <= 3) ++totals.gamesAtLevel[g.level];
            if (!g.soundOn) ++totals.gamesSoundOff;
        } else {
            ++totals.roundsWon;
        }
        ++totals.roundsPlayed;
        if (g.round == kLastRound) ++totals.gamesToLastRound;
    } else {
        fail("round went from " + std::to_string(run.lastRound) + " to " + std::to_string(g.round));
    }
    run.lastRound = g.round;
    run.lastTimeLeft = g.timeLeft;
    run.lastPauseEnd = g.pauseEndTime;
    (void)inRoundPoll;
}

void onWait(WaitKind kind) {
    bool inRoundPoll = timerCalledSinceWait;
    timerCalledSinceWait = false;
    noteRound(inRoundPoll);
    if (inRoundPoll) checkTimer();
    if (kind != WaitKind::ForKey || keyWaiting()) return;

    const int64_t now = headlessElapsedMs();
    // The game asks for a key and none waits: the last key has been dealt with.
    if (run.keySinceCheck) {
        checkAfterKey(inRoundPoll);
        run.keySinceCheck = false;
        run.lastKeyAskMs = now;
    }
    if (now - run.lastKeyAskMs > 1800 * 1000) fail("no key has been taken for 30 minutes of game time");
    if (now < run.nextKeyAtMs) return;

    KeyPress key = chooseKey(inRoundPoll);
    if (inRoundPoll && (key.isScan(keys::kF1) || key.isScan(keys::kF2) || key.isChar(keys::kEsc))) {
        const auto& pixels = theCanvas().pixels;
        run.beforePause.assign(pixels.begin(), pixels.end());
        run.timeLeftBeforePause = gameState.timeLeft;
        run.soundBeforePause = gameState.soundOn;
        run.roundOfPause = run.roundsStarted;
        run.pauseOpen = true;
    }
    queueKey(key);
    run.lastKey = key;
    run.recentKeys += keyName(key) + " ";
    if (run.recentKeys.size() > 400) run.recentKeys.erase(0, run.recentKeys.size() - 300);
    run.keySinceCheck = true;
    run.nextKeyAtMs = now + keyDelayMs();
    ++totals.keys;
}

// ---------------------------------------------------------------- faults

// The disk fails now and then: a write refused, a drive not ready (both let
// the player try again), a full disk or an I/O error (both end the game after
// a key). Whatever the player answers, the table on disk stays whole.
int16_t injectFault(FileStep step, const std::string&) {
    if (!run.faulty || step != run.faultStep) return 0;
    ++run.stepsSeen;
    if (run.stepsSeen < run.faultAt || run.stepsSeen >= run.faultAt + run.faultTimes) return 0;
    ++totals.faultsInjected;
    return run.faultNumber;
}

void chooseFault() {
    run.faulty = chance(0.15);
    if (!run.faulty) return;
    const FileStep steps[] = {FileStep::Open,  FileStep::Lock,  FileStep::Read,     FileStep::Write,
                              FileStep::Sync,  FileStep::Close, FileStep::LoadImage};
    const int16_t numbers[] = {70, 70, 71, 71, 61, 57};
    run.faultStep = steps[randomBelow(7)];
    // Each load and save reads the ten records; a game reads them at start,
    // when it ends and when it saves.
    run.faultAt = 1 + randomBelow(run.faultStep == FileStep::Read ? 35 : 4);
    run.faultTimes = 1 + randomBelow(3);
    run.faultNumber = numbers[randomBelow(6)];
}

// ---------------------------------------------------------------- runs

void putLittle(std::string& bytes, size_t at, int64_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A "Zobl.dat" to start from: none, empty, short, random bytes, or a table of
// plausible and implausible entries, sorted or not, with or without a tail.
std::string randomTable() {
    std::string bytes;
    switch (randomBelow(8)) {
        case 0: return "-";  // no file at all
        case 1: return "";
        case 2:
            bytes.resize(static_cast<size_t>(randomBelow(280)));
            for (char& b : bytes) b = static_cast<char>(run.rng());
            return bytes;
        case 3:
            bytes.resize(static_cast<size_t>(280 + randomBelow(200)));
            for (char& b : bytes) b = static_cast<char>(run.rng());
            return bytes;
        default: break;
    }
    int records = randomBelow(4) == 0 ? randomBelow(10) : 10;
    bytes.assign(static_cast<size_t>(28 * records), ' ');
    int32_t score = 1000 + randomBelow(60000);
    for (int n = 0; n < records; ++n) {
        size_t at = static_cast<size_t>(28 * n);
        const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ./";
        for (int i = 0; i < 8; ++i) bytes[at + i] = letters[randomBelow(29)];
        if (chance(0.1)) score = static_cast<int32_t>(run.rng());
        else if (chance(0.1)) score = 0;
        else score = std::max(1, score - randomBelow(5000));
        putLittle(bytes, at + 8, score, 4);
        putLittle(bytes, at + 12, chance(0.9) ? 1 + randomBelow(11) : static_cast<int16_t>(run.rng()), 2);
        const std::string date = dateText(1 + randomBelow(12), 1 + randomBelow(28), 1990 + randomBelow(40));
        std::memcpy(bytes.data() + at + 14, date.data(), date.size());
        putLittle(bytes, at + 24, chance(0.9) ? 1 + randomBelow(3) : static_cast<int16_t>(run.rng()), 2);
        putLittle(bytes, at + 26, chance(0.05) ? 1 : 0, 2);
    }
    if (chance(0.3)) bytes += "tail kept by the game";
    return bytes;
}

void writeFile(const std::string& name, const std::string& bytes) {
    FILE* file = std::fopen(name.c_str(), "wb");
    if (!file) fail("cannot write " + name);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void playOneRun(uint32_t seed) {
    run = Run{};
    run.seed = seed;
    run.rng.seed(seed);
    openRects.clear();
    clearKeyBuffer();
    // What a fresh process would start with.
    board = Board{};
    topBox = TopSelectionBox{};
    highScores = HighScoreTable{};
    takeRecordedTones();

    std::string table = randomTable();
    ::unlink("Zobl.dat");
    if (table != "-") {
        writeFile("Zobl.dat", table);
        run.initialTable = table;
    }
    run.lastTable = run.initialTable;

    HeadlessOptions headless;
    headless.seed = static_cast<uint32_t>(run.rng());
    // Now and then a run that crosses midnight.
    headless.dayStartSeconds = chance(0.1) ? 86400 - 30 - randomBelow(300) : randomBelow(86000);
    headless.date = dateText(1 + randomBelow(12), 1 + randomBelow(28), 1980 + randomBelow(60));
    configureHeadless(headless);
    setHeadlessWaitHook(onWait);
    chooseFault();
    setFileFaultHook(injectFault);
    startGameLoopPass();
    run.soundAtLastCheck = 1;

    ++totals.runs;
    try {
        runGame();
    } catch (const ProgramEnd&) {
        // One of the game's exits; the table on disk must still be whole.
        checkTableFile();
        checkFolder();
    }
}

uint32_t runSeedFor(uint64_t base, uint64_t index) {
    uint64_t z = base * 0x9E3779B97F4A7C15ull + index + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

std::string copyOf(const char* path) {
    std::string bytes;
    FILE* file = std::fopen(path, "rb");
    if (!file) return bytes;
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, got);
    std::fclose(file);
    return bytes;
}

int usage() {
    std::fprintf(stderr, "usage: zorbelkan-soak [--games N] [--seed S] [--replay RUN_SEED] [--verbose]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--verbose") {
            options.verbose = true;
            continue;
        }
        if (!value) return usage();
        ++i;
        if (arg == "--games") options.games = std::strtol(value, nullptr, 10);
        else if (arg == "--seed") options.seed = std::strtoull(value, nullptr, 10);
        else if (arg == "--replay") {
            options.replay = true;
            options.replaySeed = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
        } else return usage();
    }

    char here[4096];
    if (!getcwd(here, sizeof here)) return 1;
    startFolder = here;
    std::string font = copyOf(ZORBELKAN_FONT);
    if (font.empty()) {
        std::fprintf(stderr, "zorbelkan-soak: cannot read %s\n", ZORBELKAN_FONT);
        return 1;
    }
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/zorbelkan-soak-XXXXXX";
    if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0) return 1;
    writeFile("zobl.fnt", font);

    try {
        if (options.replay) {
            playOneRun(options.replaySeed);
        } else {
            for (uint64_t r = 0;; ++r) {
                uint32_t seed = runSeedFor(options.seed, r);
                if (options.verbose) std::fprintf(stderr, "run %llu seed %u\n", static_cast<unsigned long long>(r), seed);
                playOneRun(seed);
            }
        }
    } catch (const SoakStop&) {
    }

    std::string cleanup = "rm -rf '" + folder + "'";
    if (chdir(startFolder.c_str()) != 0 || std::system(cleanup.c_str()) != 0) std::fprintf(stderr, "zorbelkan-soak: could not remove %s\n", folder.c_str());
    std::printf(
        "zorbelkan-soak: %ld games in %ld program runs (seed %llu), %ld keys, no invariant broken\n"
        "  %ld monkey and %ld player games; levels 1/2/3: %ld/%ld/%ld; %ld with the sound off\n"
        "  %ld rounds played, %ld won, %ld games reached round 11; %ld table saves; %ld pauses and %ld closed screens checked;\n"
        "  %ld file steps made to fail\n",
        totals.games, totals.runs, static_cast<unsigned long long>(options.seed), totals.keys, totals.monkeyGames,
        totals.playerGames, totals.gamesAtLevel[1], totals.gamesAtLevel[2], totals.gamesAtLevel[3], totals.gamesSoundOff,
        totals.roundsPlayed, totals.roundsWon, totals.gamesToLastRound, totals.tableSaves, totals.pauses,
        totals.modalsChecked, totals.faultsInjected);
    return 0;
}
