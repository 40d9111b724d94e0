#include "model/high_scores.h"

#include <cstring>
#include <string>
#include <utility>

#include "model/replay_recorder.h"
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

namespace {

// Slots 1..10 as records 1..10 of the open file.
int16_t readTable(RecordFile& file, HighScoreTable& table) {
    for (int n = 1; n <= kTopTen; ++n) {
        if (int16_t error = readRecord(file, n, recordBuffer)) return error;
        copyRecordBufferToEntry(table.slot[n]);
        table.slot[n].isNewEntry = 0;
    }
    return 0;
}

// The first slot 1..10 of table marked new, or 0.
int newEntryOf(const HighScoreTable& table) {
    for (int n = 1; n <= kTopTen; ++n)
        if (table.slot[n].isNewEntry == 1) return n;
    return 0;
}

// The game's ranking of slots 1..last: as many passes as slots, neighbours
// swapped when the lower one scores strictly more, so equal scores keep their order.
void rankTable(HighScoreTable& table, int last) {
    for (int pass = 1; pass <= last; ++pass)
        for (int k = 2; k <= last; ++k)
            if (table.slot[k].entryScore > table.slot[k - 1].entryScore) std::swap(table.slot[k], table.slot[k - 1]);
}

// The table as the file holds it now, with what this game changed in memory:
// its new entry ranked in by the game's rule (ties below the older entries),
// and the dates of empty entries blanked as the top-10 screen blanks them.
// Without a new entry the ten are only ranked among themselves.
void mergeInto(HighScoreTable& onDisk) {
    const int newSlot = newEntryOf(highScores);
    if (newSlot != 0) {
        onDisk.slot[kCandidateSlot] = highScores.slot[newSlot];
        rankTable(onDisk, kCandidateSlot);
    } else {
        onDisk.slot[kCandidateSlot] = highScores.slot[kCandidateSlot];
        rankTable(onDisk, kTopTen);
    }
    for (int n = 1; n <= kTopTen; ++n)
        if (onDisk.slot[n].entryScore == 0) std::memset(onDisk.slot[n].datePlayed, ' ', sizeof onDisk.slot[n].datePlayed);
}

}  // namespace

namespace {

// The table a replay plays with, in place of the file.
bool tableFromReplay = false;
uint8_t replayTable[kReplayTableBytes];

void loadRecordedTable() {
    for (int n = 1; n <= kTopTen; ++n) {
        std::memcpy(recordBuffer, replayTable + (n - 1) * kHighScoreRecordBytes, kHighScoreRecordBytes);
        copyRecordBufferToEntry(highScores.slot[n]);
        highScores.slot[n].isNewEntry = 0;
    }
}

void loadTableFile();
void saveTableFile();

}  // namespace

void noteTableForReplay() {
    uint8_t records[kReplayTableBytes];
    for (int n = 1; n <= kTopTen; ++n) {
        copyEntryToRecordBuffer(highScores.slot[n]);
        putLe16(recordBuffer + 26, 0);  // the new-entry mark lives in memory only, as in the file
        std::memcpy(records + (n - 1) * kHighScoreRecordBytes, recordBuffer, kHighScoreRecordBytes);
    }
    noteTableRead(records);
}

void useRecordedTable(const uint8_t* records) {
    tableFromReplay = records != nullptr;
    if (records) std::memcpy(replayTable, records, sizeof replayTable);
}

void loadHighScores() {
    if (tableFromReplay) {
        loadRecordedTable();
    } else {
        holdRecording(true);
        loadTableFile();
        holdRecording(false);
    }
}

void saveHighScores() {
    if (tableFromReplay) return;  // watching a replay writes nothing
    holdRecording(true);
    saveTableFile();
    holdRecording(false);
}

namespace {

void loadTableFile() {
    repeatUntilDone(kHighScoreFileName, []() -> int16_t {
        RecordFile file;
        // A table that may only be read still lets the game start.
        if (int16_t error = openRecordFile(file, kHighScoreFileName, kHighScoreRecordBytes, FileAccess::ReadIfNotWritable))
            return error;
        // Shared: a save by another game is never seen half-way.
        if (int16_t error = lockRecordFile(file, false)) return error;
        HighScoreTable loaded = highScores;
        if (int16_t error = readTable(file, loaded)) return error;
        if (int16_t error = closeRecordFile(file)) return error;
        for (int n = 1; n <= kTopTen; ++n) highScores.slot[n] = loaded.slot[n];
        return 0;
    });
}

void saveTableFile() {
    // Another game in the same folder may have saved since this one read the
    // table: under the lock, the table is read again and this game's entry is
    // ranked into it, so neither game's entry is lost. Any failure lets the
    // lock go before its box comes up, and the attempt after it starts afresh.
    RecordFile file;
    HighScoreTable merged;
    repeatUntilDone(kHighScoreFileName, [&]() -> int16_t {
        RecordFile attempt;
        if (int16_t error = openRecordFile(attempt, kHighScoreFileName, kHighScoreRecordBytes, FileAccess::ReadWrite))
            return error;
        if (int16_t error = lockRecordFile(attempt, true)) return error;
        merged = HighScoreTable{};
        if (int16_t error = readTable(attempt, merged)) return error;
        mergeInto(merged);
        // The ten records in one write of 280 bytes at the start of the file,
        // within its first block: a stop at any moment leaves the old table or
        // the new one. The bytes beyond record 10 are never touched.
        uint8_t records[kTopTen * kHighScoreRecordBytes];
        for (int n = 1; n <= kTopTen; ++n) {
            copyEntryToRecordBuffer(merged.slot[n]);
            putLe16(recordBuffer + 26, 0);  // the new-entry mark lives in memory only
            std::memcpy(records + (n - 1) * kHighScoreRecordBytes, recordBuffer, kHighScoreRecordBytes);
        }
        if (int16_t error = writeRecords(attempt, 1, records, kTopTen)) return error;
        file = std::move(attempt);
        return 0;
    });
    // The table is written: from here on only the flush and the close are
    // run again, on the same descriptor, so the entry is never ranked twice.
    highScores = merged;
    repeatUntilDone(kHighScoreFileName, [&]() -> int16_t { return syncRecordFile(file); });
    repeatUntilDone(kHighScoreFileName, [&]() -> int16_t { return closeRecordFile(file); });
}

}  // namespace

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

void sortHighScores() { rankTable(highScores, kCandidateSlot); }

int findNewEntry() { return newEntryOf(highScores); }

bool isTableEmpty() {
    if (highScores.slot[kCandidateSlot].entryScore != 0) return false;
    for (int n = 1; n <= kCandidateSlot; ++n)
        if (highScores.slot[n].entryScore != 0) return false;
    return true;
}
