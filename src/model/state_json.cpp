#include "model/state_json.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <span>

#include "model/game_state.h"
#include "model/high_scores.h"
#include "model/symbol_switch.h"

namespace {

// The sim may be asked for the state after every move of a bot, so the line
// is written straight into the caller's buffer through a plain pointer.
// Every field is a fixed-size number or text, so the line has an upper bound:
// kRoom is well above it.
constexpr size_t kRoom = 8192;

struct Writer {
    char* at;

    template <size_t N>
    void text(const char (&literal)[N]) {
        std::memcpy(at, literal, N - 1);
        at += N - 1;
    }
    void put(char c) { *at++ = c; }
    void number(long long value) { at = std::to_chars(at, at + 24, value).ptr; }
    // Four decimals. printf writes them: not every standard library has the
    // floating-point to_chars (the browser build's has not), and there are
    // only three such fields in a line.
    void real(float value) { at += std::snprintf(at, 64, "%.4f", static_cast<double>(value)); }

    template <size_t N>
    void field(const char (&name)[N], long long value) {
        put('"');
        text(name);
        text("\":");
        number(value);
        put(',');
    }
    template <size_t N>
    void realField(const char (&name)[N], float value) {
        put('"');
        text(name);
        text("\":");
        real(value);
        put(',');
    }
    // A text field of fixed width as a JSON string, bytes outside printable ASCII escaped.
    void fixedText(const char* bytes, int width) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        put('"');
        for (int i = 0; i < width; ++i) {
            auto c = static_cast<unsigned char>(bytes[i]);
            if (c == '"' || c == '\\') {
                put('\\');
                put(static_cast<char>(c));
            } else if (c >= 32 && c < 127) {
                put(static_cast<char>(c));
            } else {
                text("\\u00");
                put(kHex[c >> 4]);
                put(kHex[c & 15]);
            }
        }
        put('"');
    }
    // The game counts its arrays from 1: the elements from..to of one.
    void numberList(std::span<const int16_t> values, size_t from, size_t to) {
        put('[');
        bool first = true;
        for (int16_t value : values.subspan(from, to - from + 1)) {
            if (!first) put(',');
            first = false;
            number(value);
        }
        put(']');
    }
};

// A top-10 slot: its names (about 90), 18 text bytes of at most 6 characters
// and 4 numbers of at most 11; a field: its name and a number; a time: 60 more
// for the digits of a float; the 99 numbers of the board lists, and a margin.
static_assert(kCandidateSlot * (90 + 18 * 6 + 4 + 4 * 11) + 26 * (30 + 11) + 3 * 60 + 99 * 7 + 200 < kRoom);

}  // namespace

std::string gameStateJson() {
    std::string json;
    appendGameStateJson(json);
    return json;
}

void appendGameStateJson(std::string& json) {
    const GameState& g = gameState;
    const size_t start = json.size();
    json.resize(start + kRoom);
    Writer w{json.data() + start};
    w.put('{');
    w.field("level", g.level);
    w.field("timeLimit", g.timeLimit);
    w.field("timeLeft", g.timeLeft);
    w.field("colorChangesPerRound", g.colorChangesPerRound);
    w.field("pointsPerBlock", g.pointsPerBlock);
    w.field("bonusPerSecond", g.bonusPerSecond);
    w.field("soundOn", g.soundOn);
    w.field("round", g.round);
    w.field("colorChangesLeft", g.colorChangesLeft);
    w.field("score", g.score);
    w.field("roundBaseScore", g.roundBaseScore);
    w.field("blocksOnBoard", g.blocksOnBoard);
    w.field("topCursor", g.topCursor);
    w.field("prevTopCursor", g.prevTopCursor);
    w.field("columnCursor", g.columnCursor);
    w.field("prevColumnCursor", g.prevColumnCursor);
    w.field("columnCursorColor", g.columnCursorColor);
    w.field("timedOut", g.timedOut);
    w.realField("roundStartTime", g.roundStartTime);
    w.realField("pauseStartTime", g.pauseStartTime);
    w.realField("pauseEndTime", g.pauseEndTime);
    w.field("menuChoice", g.menuChoice);
    w.field("quitConfirmed", g.quitConfirmed);
    w.field("gameEnded", g.gameEnded);
    w.field("gameOver", g.gameOver);
    w.field("symbolsOn", symbolsOn);

    w.text("\"boardCell\":[");
    for (int h = 1; h <= kColumnHeight; ++h) {
        if (h > 1) w.put(',');
        w.numberList(board.boardCell[h], 1, kColumns);
    }
    w.text("],\"columnHeight\":");
    w.numberList(board.columnHeight, 1, kColumns);
    w.text(",\"columnComplete\":");
    w.numberList(board.columnComplete, 1, kColumns);
    w.text(",\"topColors\":");
    w.numberList(topBox.topColors, 1, 3);

    w.text(",\"highScores\":[");
    for (int s = 1; s <= kCandidateSlot; ++s) {
        const HighScoreEntry& e = highScores.slot[s];
        if (s > 1) w.put(',');
        w.text("{\"playerName\":");
        w.fixedText(e.playerName, 8);
        w.text(",\"entryScore\":");
        w.number(e.entryScore);
        w.text(",\"roundPlayed\":");
        w.number(e.roundPlayed);
        w.text(",\"datePlayed\":");
        w.fixedText(e.datePlayed, 10);
        w.text(",\"levelPlayed\":");
        w.number(e.levelPlayed);
        w.text(",\"isNewEntry\":");
        w.number(e.isNewEntry);
        w.put('}');
    }
    w.text("]}");
    json.resize(static_cast<size_t>(w.at - json.data()));
}
