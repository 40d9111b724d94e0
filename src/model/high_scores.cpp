#include "model/high_scores.h"

#include <cstring>
#include <string>
#include <utility>

#include "platform/clock.h"
#include "platform/files.h"

HighScoreTable highScores;
uint8_t recordBuffer[kHighScoreRecordBytes];

namespace {

void putLe16(uint8_t* at, int16_t value) {
    auto bits = static_cast<uint16_t>(value);
    at[0] = static_cast<uint8_t>(bits);
    at[1] = static_cast<uint8_t>(bits >> 8);
}

void putLe32(uint8_t* at, int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

int16_t getLe16(const uint8_t* at) { return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8))); }

int32_t getLe32(const uint8_t* at) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(at[i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

}  // namespace

void copyEntryToRecordBuffer(const HighScoreEntry& entry) {
    std::memcpy(recordBuffer + 0, entry.playerName, 8);
    putLe32(recordBuffer + 8, entry.entryScore);
    putLe16(recordBuffer + 12, entry.roundPlayed);
    std::memcpy(recordBuffer + 14, entry.datePlayed, 10);
    putLe16(recordBuffer + 24, entry.levelPlayed);
    putLe16(recordBuffer + 26, entry.isNewEntry);
}

void copyRecordBufferToEntry(HighScoreEntry& entry) {
    std::memcpy(entry.playerName, recordBuffer + 0, 8);
    entry.entryScore = getLe32(recordBuffer + 8);
    entry.roundPlayed = getLe16(recordBuffer + 12);
    std::memcpy(entry.datePlayed, recordBuffer + 14, 10);
    entry.levelPlayed = getLe16(recordBuffer + 24);
    entry.isNewEntry = getLe16(recordBuffer + 26);
}

void loadHighScores() {
    RecordFile file = openRecordFile(kHighScoreFileName, kHighScoreRecordBytes);
    for (int n = 1; n <= kTopTen; ++n) {
        readRecord(file, n, recordBuffer);
        copyRecordBufferToEntry(highScores.slot[n]);
        highScores.slot[n].isNewEntry = 0;
    }
    closeRecordFile(file);
}

void saveHighScores() {
    // The records are collected and put in place of the old ones by the close,
    // so a stop half-way through never leaves a torn table.
    RecordFile file = openRecordFileForReplace(kHighScoreFileName, kHighScoreRecordBytes);
    for (int n = 1; n <= kTopTen; ++n) {
        copyEntryToRecordBuffer(highScores.slot[n]);
        putLe16(recordBuffer + 26, 0);  // the new-entry mark lives in memory only
        writeNextRecord(file, recordBuffer);
    }
    closeRecordFile(file);
}

bool qualifiesForTopTen() { return highScores.slot[kCandidateSlot].entryScore > highScores.slot[kTopTen].entryScore; }

void admitCandidate(Level level, int16_t round) {
    HighScoreEntry& candidate = highScores.slot[kCandidateSlot];
    std::memset(candidate.playerName, ' ', sizeof candidate.playerName);
    std::string today = todayDate();
    today.resize(sizeof candidate.datePlayed, ' ');
    std::memcpy(candidate.datePlayed, today.data(), sizeof candidate.datePlayed);
    candidate.isNewEntry = 1;
    candidate.levelPlayed = level;
    candidate.roundPlayed = round;
}

void sortHighScores() {
    for (int pass = 1; pass <= kCandidateSlot; ++pass)
        for (int k = 2; k <= kCandidateSlot; ++k)
            if (highScores.slot[k].entryScore > highScores.slot[k - 1].entryScore)
                std::swap(highScores.slot[k], highScores.slot[k - 1]);
}

int findNewEntry() {
    for (int n = 1; n <= kTopTen; ++n)
        if (highScores.slot[n].isNewEntry == 1) return n;
    return 0;
}

bool isTableEmpty() {
    if (highScores.slot[kCandidateSlot].entryScore != 0) return false;
    for (int n = 1; n <= kCandidateSlot; ++n)
        if (highScores.slot[n].entryScore != 0) return false;
    return true;
}
