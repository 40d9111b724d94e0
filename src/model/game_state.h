// The one record of global state, the level table, the board and the candidates.
#pragma once
#include <array>
#include <cstdint>

#include "draw/block_kinds.h"


struct GameState {
    Level level = 1;
    int16_t timeLimit = 300;
    int16_t timeLeft = 300;
    int16_t colorChangesPerRound = 20;
    int16_t pointsPerBlock = 25;
    int16_t bonusPerSecond = 2;
    int16_t soundOn = 1;
    int16_t round = 0;
    int16_t colorChangesLeft = 0;
    int32_t score = 0;
    int32_t roundBaseScore = 0;
    int16_t blocksOnBoard = 0;
    int16_t topCursor = 1;
    int16_t prevTopCursor = 1;
    int16_t columnCursor = 1;
    int16_t prevColumnCursor = 1;
    int16_t columnCursorColor = 15;
    int16_t timedOut = 0;
    float roundStartTime = 0;
    float pauseStartTime = 0;
    float pauseEndTime = 0;
    int16_t menuChoice = 1;
    int16_t quitConfirmed = 0;
    int16_t gameEnded = 0;
    int16_t gameOver = 0;
};

struct LevelSettings {
    Level level;
    const char* name;  // as the level panel shows it, 12 characters
    int16_t timeLimit;
    int16_t colorChangesPerRound;
    int16_t pointsPerBlock;
    int16_t bonusPerSecond;
};

constexpr std::array<LevelSettings, 3> kLevels = {{
    {1, "   Novice   ", 300, 20, 25, 2},
    {2, "Intermediate", 200, 15, 50, 5},
    {3, "  Advanced  ", 200, 10, 75, 10},
}};

constexpr int kColumns = 8;
constexpr int kColumnHeight = 10;
constexpr int kBoardBlocks = kColumns * kColumnHeight;
constexpr int kLastRound = 11;

// Indexed from 1 as the game counts: boardCell[height][column], height 1 is
// the bottom; element 0 of each dimension is unused.
struct Board {
    std::array<std::array<BlockColor, kColumns + 1>, kColumnHeight + 1> boardCell{};
    std::array<int16_t, kColumns + 1> columnHeight{};
    std::array<int16_t, kColumns + 1> columnComplete{};
};

// topColors[1..3]; element 0 unused.
struct TopSelectionBox {
    std::array<BlockColor, 4> topColors{};
};

extern GameState gameState;

// Puts a row of the level table in force: the level, its colour changes,
// points and bonus, and timeLeft (timeLimit follows where the caller says).
void applyLevelSettings(const LevelSettings& settings);
extern Board board;
extern TopSelectionBox topBox;

// The score of the standing blocks on top of the score carried into the round:
// the product is formed in 16 bits and widened before the addition.
inline int32_t scoreFor(int32_t roundBaseScore, int16_t pointsPerBlock, int16_t blocksOnBoard) {
    int16_t product = static_cast<int16_t>(pointsPerBlock * blocksOnBoard);
    return roundBaseScore + static_cast<int32_t>(product);
}
