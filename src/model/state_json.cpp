#include "model/state_json.h"

#include <cstdio>

#include "model/game_state.h"
#include "model/high_scores.h"
#include "model/symbol_switch.h"

namespace {

// The sim asks for the state after every move of a bot, so it is built
// without the printf family.
void addField(std::string& json, const char* name, long long value) {
    json += '"';
    json += name;
    json += "\":";
    json += std::to_string(value);
    json += ',';
}

void addReal(std::string& json, const char* name, float value) {
    char item[96];
    std::snprintf(item, sizeof item, "\"%s\":%.4f,", name, static_cast<double>(value));
    json += item;
}

// A text field of fixed width as a JSON string, bytes outside printable ASCII escaped.
std::string jsonText(const char* bytes, int width) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (int i = 0; i < width; ++i) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out + "\"";
}

template <typename Array>
std::string numberList(const Array& values, size_t from, size_t to) {
    std::string out = "[";
    for (size_t i = from; i <= to; ++i) {
        if (i > from) out += ",";
        out += std::to_string(values[i]);
    }
    return out + "]";
}

}  // namespace

std::string gameStateJson() {
    const GameState& g = gameState;
    std::string json;
    json.reserve(4096);
    json += "{";
    addField(json, "level", g.level);
    addField(json, "timeLimit", g.timeLimit);
    addField(json, "timeLeft", g.timeLeft);
    addField(json, "colorChangesPerRound", g.colorChangesPerRound);
    addField(json, "pointsPerBlock", g.pointsPerBlock);
    addField(json, "bonusPerSecond", g.bonusPerSecond);
    addField(json, "soundOn", g.soundOn);
    addField(json, "round", g.round);
    addField(json, "colorChangesLeft", g.colorChangesLeft);
    addField(json, "score", g.score);
    addField(json, "roundBaseScore", g.roundBaseScore);
    addField(json, "blocksOnBoard", g.blocksOnBoard);
    addField(json, "topCursor", g.topCursor);
    addField(json, "prevTopCursor", g.prevTopCursor);
    addField(json, "columnCursor", g.columnCursor);
    addField(json, "prevColumnCursor", g.prevColumnCursor);
    addField(json, "columnCursorColor", g.columnCursorColor);
    addField(json, "timedOut", g.timedOut);
    addReal(json, "roundStartTime", g.roundStartTime);
    addReal(json, "pauseStartTime", g.pauseStartTime);
    addReal(json, "pauseEndTime", g.pauseEndTime);
    addField(json, "menuChoice", g.menuChoice);
    addField(json, "quitConfirmed", g.quitConfirmed);
    addField(json, "gameEnded", g.gameEnded);
    addField(json, "gameOver", g.gameOver);
    addField(json, "symbolsOn", symbolsOn);

    json += "\"boardCell\":[";
    for (int h = 1; h <= kColumnHeight; ++h) {
        if (h > 1) json += ",";
        json += numberList(board.boardCell[h], 1, kColumns);
    }
    json += "],";
    json += "\"columnHeight\":" + numberList(board.columnHeight, 1, kColumns) + ",";
    json += "\"columnComplete\":" + numberList(board.columnComplete, 1, kColumns) + ",";
    json += "\"topColors\":" + numberList(topBox.topColors, 1, 3) + ",";

    json += "\"highScores\":[";
    for (int s = 1; s <= kCandidateSlot; ++s) {
        const HighScoreEntry& e = highScores.slot[s];
        if (s > 1) json += ",";
        json += "{\"playerName\":" + jsonText(e.playerName, 8);
        json += ",\"entryScore\":" + std::to_string(e.entryScore);
        json += ",\"roundPlayed\":" + std::to_string(e.roundPlayed);
        json += ",\"datePlayed\":" + jsonText(e.datePlayed, 10);
        json += ",\"levelPlayed\":" + std::to_string(e.levelPlayed);
        json += ",\"isNewEntry\":" + std::to_string(e.isNewEntry) + "}";
    }
    json += "]}";
    return json;
}
