// The top-10 table and "Zobl.dat", byte by byte on real files.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "model/game_state.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "model/high_scores.h"
#include "scores/top_ten.h"
#include "support/modal_script.h"
#include "support/sim_session.h"
#include "support/test_users.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct StopRetrying {};
std::vector<int16_t> reported;
int retriesAllowed = 0;

void recordingHandler(int16_t errorNumber) {
    reported.push_back(errorNumber);
    if (retriesAllowed-- <= 0) throw StopRetrying{};
}

using Bytes = std::vector<uint8_t>;

// One record as the file holds it.
Bytes record(const std::string& name, int32_t score, int16_t round, const std::string& date, int16_t level,
             int16_t isNew = 0) {
    Bytes r(28, 0);
    std::memcpy(r.data(), name.data(), std::min<size_t>(8, name.size()));
    auto bits = static_cast<uint32_t>(score);
    for (int i = 0; i < 4; ++i) r[8 + i] = static_cast<uint8_t>(bits >> (8 * i));
    r[12] = static_cast<uint8_t>(round);
    r[13] = static_cast<uint8_t>(static_cast<uint16_t>(round) >> 8);
    std::memcpy(r.data() + 14, date.data(), std::min<size_t>(10, date.size()));
    r[24] = static_cast<uint8_t>(level);
    r[25] = static_cast<uint8_t>(static_cast<uint16_t>(level) >> 8);
    r[26] = static_cast<uint8_t>(isNew);
    r[27] = static_cast<uint8_t>(static_cast<uint16_t>(isNew) >> 8);
    return r;
}

Bytes join(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Ten records with scores 1000, 900, ..., 100, names A.. J.
Bytes fullTable() {
    std::vector<Bytes> records;
    for (int n = 0; n < 10; ++n)
        records.push_back(record(std::string(8, static_cast<char>('A' + n)), 1000 - 100 * n, static_cast<int16_t>(n + 1),
                                 "03-04-2025", static_cast<int16_t>(n % 3 + 1)));
    return join(records);
}

int32_t scoreAt(const Bytes& file, int n) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(file[28 * (n - 1) + 8 + i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

std::string nameOf(int slot) { return std::string(highScores.slot[slot].playerName, 8); }

// The calendar of the tests' games.
void useDate() {
    HeadlessOptions options;
    options.date = "12-21-2026";
    configureHeadless(options);
}

// Keys for a screen that waits for them, the calendar kept.
void scriptKeys(const std::vector<KeyPress>& keys) {
    startModalScript(keys);
    useDate();
}

std::vector<KeyPress> keysOf(const std::string& text) {
    std::vector<KeyPress> keys;
    for (char c : text) keys.push_back(KeyPress::character(static_cast<uint8_t>(c)));
    return keys;
}

class HighScoreFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string previous = std::filesystem::current_path().string();

    void SetUp() override {
        startModalScript({});
        useDate();
        clearKeyBuffer();
        reported.clear();
        retriesAllowed = 0;
        installErrorHandler(recordingHandler);
        setFileFaultHook(nullptr);
        highScores = HighScoreTable{};
        gameState = GameState{};
        std::filesystem::current_path(folder.path);
    }
    void TearDown() override {
        setFileFaultHook(nullptr);
        installErrorHandler(nullptr);
        stopModalScript();
        clearKeyBuffer();
        std::filesystem::current_path(previous);
    }

    // What the end of a game does before the name is typed: admit and rank.
    void finishGameWith(int32_t score, Level level = 2, int16_t round = 4) {
        highScores.slot[kCandidateSlot].entryScore = score;
        ASSERT_TRUE(qualifiesForTopTen());
        for (int n = 1; n <= kTopTen; ++n) highScores.slot[n].isNewEntry = 0;
        admitCandidate(level, round);
        sortHighScores();
    }
};

TEST_F(HighScoreFileTest, FirstRunCreatesAnEmptyFileThatTheFirstSaveFillsWithTenRecords) {
    loadHighScores();
    ASSERT_TRUE(std::filesystem::exists("Zobl.dat"));
    EXPECT_EQ(std::filesystem::file_size("Zobl.dat"), 0u);
    EXPECT_TRUE(isTableEmpty());
    loadHighScores();  // a second start changes nothing either
    EXPECT_EQ(std::filesystem::file_size("Zobl.dat"), 0u);

    finishGameWith(1234, 3, 7);
    EXPECT_EQ(findNewEntry(), 1);
    std::memcpy(highScores.slot[1].playerName, "ZED     ", 8);
    saveHighScores();
    Bytes bytes = readFileBytes("Zobl.dat");
    ASSERT_EQ(bytes.size(), 280u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 28), record("ZED     ", 1234, 7, "12-21-2026", 3, 0));
    // The empty entries, shown with blank dates, are saved so.
    for (int n = 2; n <= 10; ++n)
        EXPECT_EQ(Bytes(bytes.begin() + 28 * (n - 1), bytes.begin() + 28 * n),
                  record(std::string(8, '\0'), 0, 0, "          ", 0)) << n;
    // Saved in place: nothing but the table stands in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
    EXPECT_TRUE(reported.empty());
    // The mark of the new entry stays in memory.
    EXPECT_EQ(highScores.slot[1].isNewEntry, 1);
}

TEST_F(HighScoreFileTest, FieldsAreLittleEndianAndSigned) {
    Bytes first = record("MAX/.  Q", -2, -3, "01-02-2003", 7, 1);
    first[8] = 0x01, first[9] = 0x02, first[10] = 0x03, first[11] = 0x84;
    writeFileBytes("Zobl.dat", first);
    highScores.slot[kCandidateSlot].entryScore = 77;  // loading leaves the candidate alone
    loadHighScores();
    const HighScoreEntry& e = highScores.slot[1];
    EXPECT_EQ(nameOf(1), "MAX/.  Q");
    EXPECT_EQ(e.entryScore, static_cast<int32_t>(0x84030201u));
    EXPECT_EQ(e.roundPlayed, -3);
    EXPECT_EQ(std::string(e.datePlayed, 10), "01-02-2003");
    EXPECT_EQ(e.levelPlayed, 7);
    EXPECT_EQ(e.isNewEntry, 0);  // whatever the file says
    EXPECT_EQ(highScores.slot[kCandidateSlot].entryScore, 77);
    // Saving gives the same bytes back, with the mark cleared; the save ranks
    // the table, so the negative score goes below the nine empty entries,
    // whose dates are blanked as the top-10 screen blanks them. The candidate
    // slot takes no part without a new entry.
    saveHighScores();
    Bytes expected;
    for (int n = 1; n <= 9; ++n) {
        Bytes empty = record(std::string(8, '\0'), 0, 0, "          ", 0);
        expected.insert(expected.end(), empty.begin(), empty.end());
    }
    first[26] = 0;
    expected.insert(expected.end(), first.begin(), first.end());
    EXPECT_EQ(readFileBytes("Zobl.dat"), expected);
    EXPECT_EQ(highScores.slot[kCandidateSlot].entryScore, 77);
}

TEST_F(HighScoreFileTest, AShortFileReadsAsEmptyEntriesBeyondItsEnd) {
    Bytes bytes = record("ABCDEFGH", 500, 2, "05-06-2007", 1);
    bytes.push_back('X');
    bytes.push_back('Y');
    writeFileBytes("Zobl.dat", bytes);
    loadHighScores();
    EXPECT_EQ(nameOf(1), "ABCDEFGH");
    EXPECT_EQ(highScores.slot[1].entryScore, 500);
    EXPECT_EQ(nameOf(2), std::string("XY\0\0\0\0\0\0", 8));
    EXPECT_EQ(highScores.slot[2].entryScore, 0);
    for (int n = 3; n <= 10; ++n) {
        EXPECT_EQ(nameOf(n), std::string(8, '\0')) << n;
        EXPECT_EQ(highScores.slot[n].entryScore, 0) << n;
        EXPECT_EQ(highScores.slot[n].levelPlayed, 0) << n;
    }
    EXPECT_EQ(readFileBytes("Zobl.dat").size(), 30u);  // loading writes nothing
}

TEST_F(HighScoreFileTest, BytesBeyondTheTenthRecordSurviveASave) {
    Bytes bytes = fullTable();
    Bytes tail;
    for (int i = 0; i < 20; ++i) tail.push_back(static_cast<uint8_t>(0xF0 ^ i));
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    writeFileBytes("Zobl.dat", bytes);
    loadHighScores();
    finishGameWith(950);
    saveHighScores();
    Bytes after = readFileBytes("Zobl.dat");
    ASSERT_EQ(after.size(), 300u);
    EXPECT_EQ(Bytes(after.begin() + 280, after.end()), tail);
    EXPECT_EQ(Bytes(after.begin() + 28, after.begin() + 56), record("        ", 950, 4, "12-21-2026", 2));
    // The old tenth record dropped out; the old ninth is now the tenth.
    EXPECT_EQ(Bytes(after.begin() + 252, after.begin() + 280), Bytes(bytes.begin() + 224, bytes.begin() + 252));
}

TEST_F(HighScoreFileTest, RecordsOutOfOrderAreRankedWhenShownButTheFileWaitsForASave) {
    Bytes bytes = join({record("LOW     ", 5, 1, "01-01-2001", 1), record("HIGH    ", 50, 2, "02-02-2002", 2),
                        record("MID     ", 20, 3, "03-03-2003", 3)});
    writeFileBytes("Zobl.dat", bytes);
    loadHighScores();
    EXPECT_EQ(nameOf(1), "LOW     ");  // loading ranks nothing
    scriptKeys({KeyPress::character('x')});
    showTopTen(0);
    EXPECT_EQ(modalKeysLeft(), 0u);  // the display waited for that key
    EXPECT_EQ(nameOf(1), "HIGH    ");
    EXPECT_EQ(nameOf(2), "MID     ");
    EXPECT_EQ(nameOf(3), "LOW     ");
    EXPECT_EQ(readFileBytes("Zobl.dat"), bytes);
    saveHighScores();
    Bytes after = readFileBytes("Zobl.dat");
    ASSERT_EQ(after.size(), 280u);
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 28), record("HIGH    ", 50, 2, "02-02-2002", 2));
    EXPECT_EQ(Bytes(after.begin() + 56, after.begin() + 84), record("LOW     ", 5, 1, "01-01-2001", 1));
    // Shown entries with score 0 had their dates blanked, and so they are saved.
    EXPECT_EQ(Bytes(after.begin() + 84, after.begin() + 112), record(std::string(8, '\0'), 0, 0, "          ", 0));
}

TEST_F(HighScoreFileTest, QualifyingNeedsMoreThanTheTenthScoreAndTiesGoBelow) {
    writeFileBytes("Zobl.dat", fullTable());
    loadHighScores();
    struct Case { int32_t score; bool qualifies; };
    for (Case c : {Case{100, false}, Case{101, true}, Case{0, false}, Case{-5, false}, Case{INT32_MAX, true}}) {
        highScores.slot[kCandidateSlot].entryScore = c.score;
        EXPECT_EQ(qualifiesForTopTen(), c.qualifies) << c.score;
    }
    finishGameWith(500);
    // The older 500 (F) keeps its place above the new one; J (100) dropped out.
    EXPECT_EQ(nameOf(6), "FFFFFFFF");
    EXPECT_EQ(nameOf(7), "        ");
    EXPECT_EQ(highScores.slot[7].entryScore, 500);
    EXPECT_EQ(findNewEntry(), 7);
    EXPECT_EQ(nameOf(11), "JJJJJJJJ");
    EXPECT_EQ(nameOf(10), "IIIIIIII");

    // One more point than the tenth: in, below every older entry of that score.
    highScores.slot[kCandidateSlot] = HighScoreEntry{};
    finishGameWith(201);
    EXPECT_EQ(findNewEntry(), 10);
}

TEST_F(HighScoreFileTest, IntoAnEmptyTableAnyPositiveScoreGoesFirst) {
    loadHighScores();
    for (int32_t score : {0, -1, INT32_MIN}) {
        highScores.slot[kCandidateSlot].entryScore = score;
        EXPECT_FALSE(qualifiesForTopTen()) << score;
    }
    highScores.slot[kCandidateSlot].entryScore = 0;
    EXPECT_TRUE(isTableEmpty());
    finishGameWith(1);
    EXPECT_EQ(findNewEntry(), 1);
    EXPECT_EQ(highScores.slot[1].entryScore, 1);
    EXPECT_EQ(std::string(highScores.slot[1].datePlayed, 10), "12-21-2026");
    EXPECT_FALSE(isTableEmpty());
}

TEST_F(HighScoreFileTest, SortingIsStableAndGoesByTheSignedScore) {
    const int32_t scores[12] = {0, -7, 3, INT32_MIN, 3, 9, -7, INT32_MAX, 0, 3, 1, 2};
    for (int n = 1; n <= 11; ++n) {
        highScores.slot[n].entryScore = scores[n];
        highScores.slot[n].roundPlayed = static_cast<int16_t>(n);  // the original position
    }
    sortHighScores();
    const int32_t wantScores[12] = {0, INT32_MAX, 9, 3, 3, 3, 2, 1, 0, -7, -7, INT32_MIN};
    const int16_t wantFrom[12] = {0, 7, 5, 2, 4, 9, 11, 10, 8, 1, 6, 3};
    for (int n = 1; n <= 11; ++n) {
        EXPECT_EQ(highScores.slot[n].entryScore, wantScores[n]) << n;
        EXPECT_EQ(highScores.slot[n].roundPlayed, wantFrom[n]) << n;
    }
}

// Any bytes at all: loaded, shown in both modes, saved and loaded again, with
// nothing validated and nothing going wrong.
TEST_F(HighScoreFileTest, GarbageRecordsLoadShowAndSaveWithoutHarm) {
    std::mt19937 random(20261221);
    std::vector<Bytes> records;
    records.push_back(record("\x01\x02\x07\x08\x0A\x0D\x1B\x7F", 300, -3, "\x00\xFF\x10\x80\x9B", 7));
    records.push_back(record("\xFF\xFE\xE0\x80\x90\xA0\xB0\xC0", -40, 32767, "99-99-9999", -1));
    records.push_back(record("NEG     ", INT32_MIN, -32768, "..........", 32767));
    records.push_back(record("BIG     ", INT32_MAX, 99, "          ", 3));
    records.push_back(record("WIDE    ", 123456, 123, "12-12-2012", 0));
    records.push_back(record("ZERO    ", 0, 5, "dated!!!!!", 2));
    for (int n = 0; n < 4; ++n) {
        Bytes r(28);
        for (uint8_t& b : r) b = static_cast<uint8_t>(random());
        records.push_back(r);
    }
    writeFileBytes("Zobl.dat", join(records));
    loadHighScores();
    EXPECT_EQ(highScores.slot[3].entryScore, INT32_MIN);

    scriptKeys({KeyPress::extended(keys::kF10)});
    showTopTen(0);
    EXPECT_EQ(highScores.slot[1].entryScore, INT32_MAX);

    // A finished game that ranks among them and gets a name.
    gameState.level = 3;
    gameState.round = 11;
    highScores.slot[kCandidateSlot].entryScore = 200;
    scriptKeys(keysOf("q/.z\r"));
    showTopTen(1);
    int slot = 0;
    for (int n = 1; n <= 10; ++n)
        if (nameOf(n) == "Q/.Z    ") slot = n;
    ASSERT_NE(slot, 0);
    EXPECT_EQ(highScores.slot[slot].entryScore, 200);

    saveHighScores();
    HighScoreTable saved = highScores;
    highScores = HighScoreTable{};
    loadHighScores();
    for (int n = 1; n <= 10; ++n) {
        const HighScoreEntry& a = saved.slot[n];
        const HighScoreEntry& b = highScores.slot[n];
        EXPECT_EQ(std::memcmp(a.playerName, b.playerName, 8), 0) << n;
        EXPECT_EQ(a.entryScore, b.entryScore) << n;
        EXPECT_EQ(a.roundPlayed, b.roundPlayed) << n;
        EXPECT_EQ(std::memcmp(a.datePlayed, b.datePlayed, 10), 0) << n;
        EXPECT_EQ(a.levelPlayed, b.levelPlayed) << n;
        EXPECT_EQ(b.isNewEntry, 0) << n;
    }
    EXPECT_TRUE(reported.empty());
}

int16_t notReadyAtTheFirstWrite(FileStep step, const std::string&) {
    static int writes = 0;
    if (step != FileStep::Write) return 0;
    return ++writes == 1 ? errnum::kDiskNotReady : 0;
}

TEST_F(HighScoreFileTest, AWriteThatFailsRunsAgainAndTheTableIsSavedWhole) {
    writeFileBytes("Zobl.dat", fullTable());
    loadHighScores();
    finishGameWith(5000);
    setFileFaultHook(notReadyAtTheFirstWrite);
    retriesAllowed = 1;
    saveHighScores();
    EXPECT_EQ(reported, (std::vector<int16_t>{71}));
    Bytes after = readFileBytes("Zobl.dat");
    ASSERT_EQ(after.size(), 280u);
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 28), record("        ", 5000, 4, "12-21-2026", 2));
    Bytes old = fullTable();
    EXPECT_EQ(Bytes(after.begin() + 28, after.end()), Bytes(old.begin(), old.begin() + 252));
}

// Each step of a save fails once (70) and the save goes on after the key. A
// failure up to the write runs the whole save again from the open; after the
// write only the flush or the close runs again, so the entry is in the table
// once, whatever failed.
struct StepOccurrence {
    FileStep step;
    int occurrence;
    int opens;  // opens the save makes in all
};
StepOccurrence failingStep;
int stepsSeen = 0;
int opensSeen = 0;

int16_t refuseOnce(FileStep step, const std::string&) {
    if (step == FileStep::Open) ++opensSeen;
    if (step != failingStep.step) return 0;
    return ++stepsSeen == failingStep.occurrence ? errnum::kPermissionDenied : 0;
}

TEST_F(HighScoreFileTest, EveryStepOfASaveRunsAgainAfterAFailureAndTheEntryIsSavedOnce) {
    const StepOccurrence cases[] = {{FileStep::Open, 1, 2}, {FileStep::Lock, 1, 2},  {FileStep::Read, 1, 2},
                                    {FileStep::Read, 10, 2}, {FileStep::Write, 1, 2}, {FileStep::Sync, 1, 1},
                                    {FileStep::Close, 1, 1}};
    for (StepOccurrence c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step) * 100 + c.occurrence);
        writeFileBytes("Zobl.dat", fullTable());
        highScores = HighScoreTable{};
        loadHighScores();
        finishGameWith(4000);
        std::memcpy(highScores.slot[1].playerName, "ONCE    ", 8);
        failingStep = c;
        stepsSeen = 0;
        opensSeen = 0;
        setFileFaultHook(refuseOnce);
        reported.clear();
        retriesAllowed = 1;
        saveHighScores();
        setFileFaultHook(nullptr);
        EXPECT_EQ(reported, (std::vector<int16_t>{70}));
        EXPECT_EQ(opensSeen, c.opens);
        Bytes after = readFileBytes("Zobl.dat");
        ASSERT_EQ(after.size(), 280u);
        EXPECT_EQ(Bytes(after.begin(), after.begin() + 28), record("ONCE    ", 4000, 4, "12-21-2026", 2));
        Bytes old = fullTable();
        EXPECT_EQ(Bytes(after.begin() + 28, after.end()), Bytes(old.begin(), old.begin() + 252));
    }
}

// Another game in the same folder saved after this one read the table: the
// save reads it again and ranks this game's entry into it by the game's rule,
// so the other entry is kept; what memory holds afterwards is what was saved.
TEST_F(HighScoreFileTest, ASaveKeepsWhatAnotherGameSavedMeanwhile) {
    struct Case {
        const char* what;
        Bytes other;  // the file as the other game left it
        int32_t ours;
        int ourSlot;  // where ours ends, 0 for nowhere
    };
    std::vector<Bytes> higher;
    for (int n = 0; n < 10; ++n) higher.push_back(record("HIGH    ", 9000 - n, 1, "01-01-2026", 1));
    const Case cases[] = {
        {"one entry, lower", record("OTHER   ", 300, 2, "12-20-2026", 1), 500, 1},
        {"one entry, higher", record("OTHER   ", 800, 2, "12-20-2026", 1), 500, 2},
        {"one entry, the same score: the older stays above", record("OTHER   ", 500, 2, "12-20-2026", 1), 500, 2},
        {"a full table, ours still in", fullTable(), 550, 6},
        {"ten higher scores: ours falls out", join(higher), 550, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("Zobl.dat");
        highScores = HighScoreTable{};
        loadHighScores();  // this game starts with an empty table
        finishGameWith(c.ours);
        std::memcpy(highScores.slot[findNewEntry()].playerName, "OURS    ", 8);
        writeFileBytes("Zobl.dat", c.other);  // the other game saves
        saveHighScores();

        Bytes after = readFileBytes("Zobl.dat");
        ASSERT_EQ(after.size(), 280u);
        int found = 0, others = 0;
        for (int n = 1; n <= 10; ++n) {
            if (std::string(after.begin() + 28 * (n - 1), after.begin() + 28 * (n - 1) + 8) == "OURS    ") found = n;
            else if (scoreAt(after, n) != 0) ++others;
            if (n > 1) {
                EXPECT_LE(scoreAt(after, n), scoreAt(after, n - 1)) << n;
            }
            EXPECT_EQ(highScores.slot[n].entryScore, scoreAt(after, n)) << "memory holds the table saved, slot " << n;
        }
        EXPECT_EQ(found, c.ourSlot);
        EXPECT_EQ(others, std::min<int>(10 - (found != 0), static_cast<int>(c.other.size() / 28)));
        EXPECT_EQ(findNewEntry(), c.ourSlot);
    }
}

// Loading takes the shared lock, saving the exclusive one: a lock held
// elsewhere for longer than the bound shows the not-ready box, and after the
// key the save runs again and goes through once the lock is free.
int heldLock = -1;
void releaseTheLockOnTheBox(int16_t errorNumber) {
    reported.push_back(errorNumber);
    if (heldLock >= 0) ::close(heldLock);
    heldLock = -1;
}

TEST_F(HighScoreFileTest, ALockHeldTooLongShowsTheNotReadyBoxAndTheSaveRunsAgain) {
    loadHighScores();
    finishGameWith(700);
    heldLock = ::open("Zobl.dat", O_RDWR);
    ASSERT_GE(heldLock, 0);
    ASSERT_EQ(::flock(heldLock, LOCK_SH), 0);
    setFileLockWait(30);
    installErrorHandler(releaseTheLockOnTheBox);
    saveHighScores();
    setFileLockWait(5000);
    EXPECT_EQ(reported, (std::vector<int16_t>{71}));
    Bytes after = readFileBytes("Zobl.dat");
    ASSERT_EQ(after.size(), 280u);
    EXPECT_EQ(scoreAt(after, 1), 700);
}

// A table that may be read but not written: the game loads it and plays; the
// save shows the write-protected box until the player makes it writable.
TEST_F(HighScoreFileTest, AReadOnlyTableLoadsAndItsSaveWaitsUntilItIsWritable) {
    auto player = testUser("zorbelkan-p1");
    if (!player) GTEST_SKIP() << "needs root to make a second player";
    writeFileBytes("Zobl.dat", fullTable());
    ASSERT_EQ(::chown("Zobl.dat", player->uid, player->gid), 0);
    ASSERT_EQ(::chmod("Zobl.dat", 0444), 0);
    ASSERT_EQ(::chmod(folder.path.c_str(), 0755), 0);  // the folder is not the player's to write
    const std::string path = folder.file("Zobl.dat");
    static std::string table;
    static int boxes = 0;
    table = path;
    boxes = 0;
    int answer = runAsUser(*player, []() -> int {
        highScores = HighScoreTable{};
        installErrorHandler([](int16_t n) {
            if (n != errnum::kPermissionDenied || ++boxes > 2) _exit(10 + boxes);
            // The second time round the player has made the table writable.
            if (boxes == 2) ::chmod(table.c_str(), 0644);
        });
        if (::chdir(std::filesystem::path(table).parent_path().c_str()) != 0) return 1;
        loadHighScores();
        if (boxes != 0 || highScores.slot[1].entryScore != 1000 || highScores.slot[10].entryScore != 100) return 2;
        highScores.slot[kCandidateSlot].entryScore = 650;
        admitCandidate(1, 3);
        sortHighScores();
        saveHighScores();
        return boxes == 2 ? 0 : 3;
    });
    EXPECT_EQ(answer, 0);
    Bytes after = readFileBytes(path);
    ASSERT_EQ(after.size(), 280u);
    EXPECT_EQ(scoreAt(after, 5), 650);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, player->uid);
    EXPECT_EQ(info.st_mode & 07777, 0644u) << "as the player set it";
}

TEST_F(HighScoreFileTest, AFolderNamedLikeTheFileIsReportedAndNothingIsTouched) {
    std::filesystem::create_directory("Zobl.dat");
    EXPECT_THROW(loadHighScores(), StopRetrying);
    EXPECT_EQ(reported, (std::vector<int16_t>{errnum::kPathAccess}));
    reported.clear();
    highScores.slot[1].entryScore = 10;
    EXPECT_THROW(saveHighScores(), StopRetrying);
    EXPECT_EQ(reported, (std::vector<int16_t>{errnum::kPathAccess}));
    EXPECT_TRUE(std::filesystem::is_directory("Zobl.dat"));
}

}  // namespace
