#include "model/state_json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>

#include "model/game_state.h"
#include "model/high_scores.h"
#include "model/symbol_switch.h"

namespace {

// The sim may be asked for the state after every move of a bot, so the line
// is written through a plain pointer into a buffer on the stack, then added
// to the caller's in one go. Every field is a fixed-size number or text, so
// the line has an upper bound: kRoom is well above it.
constexpr size_t kRoom = 8192;

// A byte as it stands in a JSON string: quote and backslash escaped with a
// backslash, bytes outside printable ASCII as \u00XX, the rest as they are.
struct InString {
    char text[7];  // six at most; eight bytes in all, copied in one go
    uint8_t size;
};
static_assert(sizeof(InString) == 8);
constexpr std::array<InString, 256> kInString = [] {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::array<InString, 256> table{};
    for (int c = 0; c < 256; ++c) {
        InString& entry = table[static_cast<size_t>(c)];
        if (c == '"' || c == '\\') {
            entry = {{'\\', static_cast<char>(c)}, 2};
        } else if (c >= 32 && c < 127) {
            entry = {{static_cast<char>(c)}, 1};
        } else {
            entry = {{'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]}, 6};
        }
    }
    return table;
}();

struct Writer {
    char* at;

    template <size_t N>
    void text(const char (&literal)[N]) {
        std::memcpy(at, literal, N - 1);
        at += N - 1;
    }
    void put(char c) { *at++ = c; }
    void number(long long value) { at = std::to_chars(at, at + 24, value).ptr; }
    // Four decimals, as printf's "%.4f" writes them (not every standard
    // library has the floating-point to_chars: the browser build's has not).
    // A float times 10,000 is exact in a double (24 + 10 bits of mantissa), so
    // that product rounded to a whole number, ties to the even one as printf
    // rounds, is the digits; printf itself writes the rest (huge, inf, NaN).
    void real(float value) {
        const double scaled = std::fabs(static_cast<double>(value)) * 10000.0;
        if (!(scaled < 1e18)) {
            at += std::snprintf(at, 64, "%.4f", static_cast<double>(value));
            return;
        }
        if (std::signbit(value)) put('-');
        const auto units = static_cast<long long>(std::nearbyint(scaled));
        number(units / 10000);
        const auto fraction = static_cast<int>(units % 10000);
        put('.');
        put(static_cast<char>('0' + fraction / 1000));
        put(static_cast<char>('0' + fraction / 100 % 10));
        put(static_cast<char>('0' + fraction / 10 % 10));
        put(static_cast<char>('0' + fraction % 10));
    }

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
    // A text field of fixed width as a JSON string, each byte as kInString writes it.
    void fixedText(const char* bytes, int width) {
        put('"');
        for (int i = 0; i < width; ++i) {
            const InString& written = kInString[static_cast<unsigned char>(bytes[i])];
            std::memcpy(at, &written, sizeof written);
            at += written.size;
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
            // Most are a colour or a count under ten.
            if (value >= 0 && value <= 9)
                put(static_cast<char>('0' + value));
            else
                number(value);
        }
        put(']');
    }
};

// A top-10 slot: its names (about 90), 18 text bytes of at most 6 characters
// and 4 numbers of at most 11; a field: its name and a number; a time: 60 more
// for the digits of a float; the 99 numbers of the board lists, and a margin
// (which also takes the 8 bytes a text byte's copy writes). The top ten alone
// has kTopTenRoom, its 40 for its header and that last copy.
constexpr size_t kTopTenRoom = kCandidateSlot * (90 + 18 * 6 + 4 + 4 * 11) + 40;
static_assert(kTopTenRoom + 26 * (30 + 11) + 3 * 60 + 99 * 7 + 200 < kRoom);

// The top ten as the line gives it, from `,"highScores":[` to its `]`.
void writeTopTen(Writer& w) {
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
    w.put(']');
}

// The top ten is most of the line and seldom changes from one line to the
// next: its text is kept with the table it was written from, and written
// afresh only when the table differs (a record has no padding, so comparing
// the bytes compares every field). kTopTenRoom is the top ten's share of kRoom.
struct TopTenText {
    HighScoreTable table{};
    char text[kTopTenRoom];
    size_t size = 0;
    bool written = false;
};
TopTenText topTenText;

void appendTopTen(Writer& w) {
    if (!topTenText.written || std::memcmp(&topTenText.table, &highScores, sizeof highScores) != 0) {
        Writer text{topTenText.text};
        writeTopTen(text);
        topTenText.size = static_cast<size_t>(text.at - topTenText.text);
        topTenText.table = highScores;
        topTenText.written = true;
    }
    std::memcpy(w.at, topTenText.text, topTenText.size);
    w.at += topTenText.size;
}

}  // namespace

std::string gameStateJson() {
    std::string json;
    appendGameStateJson(json);
    return json;
}

void appendGameStateJson(std::string& json) {
    const GameState& g = gameState;
    char line[kRoom];
    Writer w{line};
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

    appendTopTen(w);
    w.put('}');
    json.append(line, static_cast<size_t>(w.at - line));
}
