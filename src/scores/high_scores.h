// The top-10 table and its file "Zobl.dat".
#pragma once
#include <array>
#include <cstdint>

#include "game/game_state.h"

constexpr int kHighScoreRecordBytes = 28;
constexpr int kTopTen = 10;
constexpr int kCandidateSlot = 11;

// One 28-byte record, the same in memory and on disk (little-endian there).
struct HighScoreEntry {
    char playerName[8];
    int32_t entryScore;
    int16_t roundPlayed;
    char datePlayed[10];
    int16_t levelPlayed;
    int16_t isNewEntry;
};

// Slots 1..10 the ranked table, slot 11 the candidate; element 0 unused.
struct HighScoreTable {
    std::array<HighScoreEntry, kCandidateSlot + 1> slot{};
};

extern HighScoreTable highScores;

void loadHighScores();
void saveHighScores();
bool qualifiesForTopTen();
void admitCandidate(Level level, int16_t round);
void sortHighScores();
// The first slot 1..10 whose isNewEntry is 1, or 0 for none.
int findNewEntry();
bool isTableEmpty();
