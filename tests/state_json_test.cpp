#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "model/game_state.h"
#include "model/high_scores.h"
#include "model/state_json.h"

namespace {

// The text of a field of the state line, up to the comma behind it.
std::string fieldText(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const size_t at = json.find(key);
    if (at == std::string::npos) return "<missing>";
    const size_t begin = at + key.size();
    return json.substr(begin, json.find(',', begin) - begin);
}

std::string printfFourDecimals(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
    return text;
}

class StateJsonTest : public ::testing::Test {
protected:
    void SetUp() override { kept_ = gameState, keptScores_ = highScores; }
    void TearDown() override { gameState = kept_, highScores = keptScores_; }

private:
    GameState kept_;
    HighScoreTable keptScores_;
};

TEST_F(StateJsonTest, TimesAreWrittenAsPrintfWritesFourDecimals) {
    // The times are written without printf: every float must come out as
    // printf's "%.4f" has it, halves (1/32 is 312.5 ten-thousandths) rounded
    // to the even digit, signs of what rounds to nothing, the huge and the
    // not-a-number included.
    const float chosen[] = {0.0f, -0.0f, 1.0f / 32, 3.0f / 32, 5.0f / 32, -1.0f / 32, 0.00005f, 0.00015f, -0.00001f,
                            43216.5703f, 86399.99f, 65536.0f, 1e-40f, 1e13f, 1e14f, 9.99e13f, -1e15f, 3.4e38f,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    std::vector<float> values(std::begin(chosen), std::end(chosen));
    std::mt19937 random(21);
    for (int i = 0; i < 20000; ++i) {
        // Bit patterns across every exponent, and times of day in ticks.
        values.push_back(std::bit_cast<float>(static_cast<uint32_t>(random())));
        values.push_back(static_cast<float>((random() % 1573040) / 18.2065));
    }
    for (float value : values) {
        gameState.roundStartTime = value;
        gameState.pauseStartTime = -value;
        gameState.pauseEndTime = value / 1024;
        const std::string json = gameStateJson();
        ASSERT_EQ(fieldText(json, "roundStartTime"), printfFourDecimals(value)) << std::bit_cast<uint32_t>(value);
        ASSERT_EQ(fieldText(json, "pauseStartTime"), printfFourDecimals(-value)) << std::bit_cast<uint32_t>(value);
        ASSERT_EQ(fieldText(json, "pauseEndTime"), printfFourDecimals(value / 1024)) << std::bit_cast<uint32_t>(value);
    }
}

TEST_F(StateJsonTest, EveryByteOfANameIsWrittenAsAJsonStringHasIt) {
    for (int c = 0; c < 256; ++c) {
        std::memset(highScores.slot[1].playerName, c, 8);
        std::memcpy(highScores.slot[1].datePlayed, "1-2\"3\\4\x7f\x80", 10);
        std::string expected;
        if (c == '"' || c == '\\') {
            expected = std::string("\\") + static_cast<char>(c);
        } else if (c >= 32 && c < 127) {
            expected = std::string(1, static_cast<char>(c));
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
            expected = escaped;
        }
        std::string name;
        for (int i = 0; i < 8; ++i) name += expected;
        const std::string json = gameStateJson();
        EXPECT_NE(json.find("{\"playerName\":\"" + name + "\",\"entryScore\":"), std::string::npos) << c;
        EXPECT_NE(json.find("\"datePlayed\":\"1-2\\\"3\\\\4\\u007F\\u0080\\u0000\",\"levelPlayed\""),
                  std::string::npos)
            << c;
    }
}

TEST_F(StateJsonTest, EachLineShowsTheTopTenAsItIsNow) {
    // The top ten's text is kept between lines: a change to any field of any
    // slot must show in the very next line, and a change taken back too.
    for (int slot = 1; slot <= kCandidateSlot; ++slot) {
        HighScoreEntry& e = highScores.slot[slot];
        const HighScoreEntry before = e;
        const std::string original = gameStateJson();
        e.entryScore = 900000 + slot;
        EXPECT_NE(gameStateJson().find("\"entryScore\":" + std::to_string(900000 + slot)), std::string::npos) << slot;
        e.roundPlayed = static_cast<int16_t>(300 + slot);
        EXPECT_NE(gameStateJson().find("\"roundPlayed\":" + std::to_string(300 + slot)), std::string::npos) << slot;
        e.levelPlayed = static_cast<int16_t>(400 + slot);
        EXPECT_NE(gameStateJson().find("\"levelPlayed\":" + std::to_string(400 + slot)), std::string::npos) << slot;
        e.isNewEntry = static_cast<int16_t>(500 + slot);
        EXPECT_NE(gameStateJson().find("\"isNewEntry\":" + std::to_string(500 + slot)), std::string::npos) << slot;
        const std::string date = "12-25-20" + std::string(slot < 10 ? "0" : "") + std::to_string(slot);
        std::memcpy(e.datePlayed, date.data(), 10);
        EXPECT_NE(gameStateJson().find("\"datePlayed\":\"" + date + "\""), std::string::npos) << slot;
        e = before;
        EXPECT_EQ(gameStateJson(), original) << slot;
    }
}

}  // namespace
