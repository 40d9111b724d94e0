/*
 * Writes a finished game's replay as the last game and, when findNewEntry gives a rank, a second
 * time under a name built from that table entry. Since the name comes from the entry's own fields,
 * a replay is found again from the table alone, with no index to keep in step. After a ranked
 * game, replay files that no current entry asks for are removed. The stored table can also be read
 * into a separate copy, leaving highScores untouched.
 */
#include "scores/kept_replays.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "platform/own_files.h"

namespace {

constexpr const char* kLastName = "last.zrp";

std::string inFolder(const std::string& name) { return std::string(kReplayFolder) + "/" + name; }

// The character arrays need no terminating zero, so they are compared by their full lengths.
// isNewEntry is left out: the mark must not set a fresh entry apart from an older twin.
bool sameEntry(const HighScoreEntry& a, const HighScoreEntry& b) {
    return a.entryScore == b.entryScore && a.roundPlayed == b.roundPlayed && a.levelPlayed == b.levelPlayed &&
           std::string(a.datePlayed, 10) == std::string(b.datePlayed, 10) &&
           std::string(a.playerName, 8) == std::string(b.playerName, 8);
}

// Which copy an entry is among the identical entries ranked above it.
int copyNumberOf(const HighScoreTable& table, int rank) {
    // If ranks 3, 4 and 5 are identical, rank 5 meets two twins above it and is copy 3.
    int copy = 1;
    for (int n = 1; n < rank; ++n)
        if (sameEntry(table.slot[n], table.slot[rank])) ++copy;
    return copy;
}

bool hasReplay(const HighScoreEntry& entry) { return entry.entryScore > 0; }

void tell(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "zorbelkan: the replay %s was not kept: %s\n", file.c_str(), why.c_str());
}

bool writeKept(const std::string& file, const std::vector<uint8_t>& bytes) {
    const OwnFileResult written = writeNewFile(file, bytes);
    if (written.problem == OwnFileProblem::None) return true;
    tell(file, written.why);
    return false;
}

}  // namespace

std::string replayFileNameFor(const HighScoreEntry& entry, int copy) {
    std::string name(entry.playerName, 8);
    // For an all-blank name the search returns npos, and adding 1 wraps to 0, so the whole name is
    // erased.
    name.erase(name.find_last_not_of(' ') + 1);
    for (char& c : name) {
        if (c == ' ') c = '_';
        else if (c == '/') c = '+';
        else if (!((c >= 'A' && c <= 'Z') || c == '.')) c = '-';
    }
    std::string date(entry.datePlayed, 10);
    for (char& c : date)
        if (!(c >= '0' && c <= '9')) c = '-';
    // Appended piece by piece: GCC 12 takes "S" + a number's text for an
    // overlapping copy and warns (-Wrestrict).
    std::string file = "S";
    file += std::to_string(entry.entryScore);
    file += "-R";
    file += std::to_string(entry.roundPlayed);
    file += "-L";
    file += std::to_string(entry.levelPlayed);
    file += '-';
    file += date;
    file += '-';
    file += name;
    // The first copy carries no number; the second ends in "~2.zrp". Without it, identical entries
    // would share one file.
    if (copy > 1) {
        file += '~';
        file += std::to_string(copy);
    }
    file += ".zrp";
    return file;
}

std::string replayFileOfRank(const HighScoreTable& table, int rank) {
    // The rank is checked before it is used as an index.
    if (rank < 1 || rank > kTopTen || !hasReplay(table.slot[rank])) return "";
    return inFolder(replayFileNameFor(table.slot[rank], copyNumberOf(table, rank)));
}

std::string lastReplayFile() { return inFolder(kLastName); }

HighScoreTable storedTopTen() {
    HighScoreTable table;
    std::vector<uint8_t> bytes;
    readOwnFile(kHighScoreFileName, 1 << 16, bytes);
    // Exactly 280 bytes remain whatever was read: a short file is filled up with zeros, which
    // keeps the copies below in range, and a longer one is cut.
    bytes.resize(kTopTen * kHighScoreRecordBytes, 0);
    for (int n = 1; n <= kTopTen; ++n) {
        // Rank 3 takes bytes 56 to 83. The one recordBuffer serves all ranks, so each record is
        // unpacked before the next is loaded.
        std::copy(bytes.begin() + (n - 1) * kHighScoreRecordBytes, bytes.begin() + n * kHighScoreRecordBytes, recordBuffer);
        copyRecordBufferToEntry(table.slot[n]);
    }
    return table;
}

void keepReplay(const Replay& replay) {
    std::string why;
    if (!makeOwnFolder(kReplayFolder, why)) {
        tell(kReplayFolder, why);
        return;
    }
    const std::vector<uint8_t> bytes = encodeReplay(replay);
    // The result is not used: a failure is reported, and the ranked copy is still tried.
    writeKept(lastReplayFile(), bytes);
    // The game ranked: the table as just saved holds its entry, marked new.
    const int ranked = replay.result.ending == GameEnding::Quit ? 0 : findNewEntry();
    // Without a new entry the clean-up below is skipped too.
    if (ranked == 0) return;
    writeKept(replayFileOfRank(highScores, ranked), bytes);
    // Entries pushed out of the table take their replays with them.
    std::set<std::string> wanted;
    // Copy numbers are worked out afresh, so when one of two twins drops out, the "~2" name is no
    // longer wanted.
    for (int rank = 1; rank <= kTopTen; ++rank)
        if (hasReplay(highScores.slot[rank]))
            wanted.insert(replayFileNameFor(highScores.slot[rank], copyNumberOf(highScores, rank)));
    for (const std::string& name : namesInFolder(kReplayFolder)) {
        // More than 5 characters means something stands between the "S" and ".zrp", and keeps
        // size() - 4 from wrapping. "last.zrp" has no leading "S" and so survives.
        const bool replayOfAnEntry = name.size() > 5 && name[0] == 'S' && name.compare(name.size() - 4, 4, ".zrp") == 0;
        if (replayOfAnEntry && !wanted.count(name)) removeOwnFile(inFolder(name));
    }
}
