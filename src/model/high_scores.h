// The top-10 table and its file "Zobl.dat".
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "model/game_state.h"

constexpr int kHighScoreRecordBytes = 28;
constexpr int kTopTen = 10;
constexpr int kCandidateSlot = 11;
constexpr const char* kHighScoreFileName = "Zobl.dat";

// One 28-byte record, the same fields in memory as on disk; on disk the
// integers are little-endian and the texts are blank-filled without terminator.
struct HighScoreEntry {
    char playerName[8];
    int32_t entryScore;
    int16_t roundPlayed;
    char datePlayed[10];
    int16_t levelPlayed;
    int16_t isNewEntry;
};
static_assert(sizeof(HighScoreEntry) == kHighScoreRecordBytes);
static_assert(offsetof(HighScoreEntry, entryScore) == 8 && offsetof(HighScoreEntry, roundPlayed) == 12 &&
              offsetof(HighScoreEntry, datePlayed) == 14 && offsetof(HighScoreEntry, levelPlayed) == 24 &&
              offsetof(HighScoreEntry, isNewEntry) == 26);

// Slots 1..10 the ranked table, slot 11 the candidate; element 0 unused.
struct HighScoreTable {
    std::array<HighScoreEntry, kCandidateSlot + 1> slot{};
};

extern HighScoreTable highScores;

// Every transfer between a slot and the file goes through this buffer.
extern uint8_t recordBuffer[kHighScoreRecordBytes];
void copyEntryToRecordBuffer(const HighScoreEntry& entry);
void copyRecordBufferToEntry(HighScoreEntry& entry);

// Slots 1..10 from records 1..10; a missing file is created empty, and one
// that may only be read is read all the same. Run once, at start-up: from then
// on only a save reads the file (see below).
void loadHighScores();
// Writes slots 1..10 as records 1..10 in place, in one write, flushed. The
// table is read again under the file's lock first and this game's new entry is
// ranked into it, so that a save by another game meanwhile is kept; slots 1..11
// then hold the table as saved.
void saveHighScores();
// The ten records the game holds now go with the replay being recorded: the
// table its score is ranked against (read at start-up, or as last saved).
// Called at Start: the table is read once, at start-up, before any recording.
void noteTableForReplay();
// A replay plays with the ten records its game read (280 bytes), kept in
// memory: loading takes them, saving writes nothing. nullptr: the file again.
void useRecordedTable(const uint8_t* records);
// Slot 11 scores strictly more than slot 10.
bool qualifiesForTopTen();
// Slot 11 becomes the new entry of this game: blank name, today's date, level and round.
void admitCandidate(Level level, int16_t round);
// Ranks all 11 slots by score, best first; equal scores keep their order.
void sortHighScores();
// The first slot 1..10 whose isNewEntry is 1, or 0 for none.
int findNewEntry();
bool isTableEmpty();
