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
    EXPECT_EQ(Bytes(bytes.begin() + 28, bytes.end()), Bytes(252, 0));
    EXPECT_FALSE(std::filesystem::exists(replacementFileName("Zobl.dat")));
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
    // Saving gives the same bytes back, with the mark cleared.
    saveHighScores();
    Bytes expected = first;
    expected[26] = 0;
    expected.resize(280, 0);
    EXPECT_EQ(readFileBytes("Zobl.dat"), expected);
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

int16_t notReadyAtTheFifthWrite(FileStep step, const std::string&) {
    static int writes = 0;
    if (step != FileStep::Write) return 0;
    return ++writes == 5 ? errnum::kDiskNotReady : 0;
}

TEST_F(HighScoreFileTest, AWriteThatFailsRunsAgainAndTheTableIsSavedWhole) {
    writeFileBytes("Zobl.dat", fullTable());
    loadHighScores();
    finishGameWith(5000);
    setFileFaultHook(notReadyAtTheFifthWrite);
    retriesAllowed = 1;
    saveHighScores();
    EXPECT_EQ(reported, (std::vector<int16_t>{71}));
    Bytes after = readFileBytes("Zobl.dat");
    ASSERT_EQ(after.size(), 280u);
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 28), record("        ", 5000, 4, "12-21-2026", 2));
    Bytes old = fullTable();
    EXPECT_EQ(Bytes(after.begin() + 28, after.end()), Bytes(old.begin(), old.begin() + 252));
}

// Each step of putting the new file in place fails once and runs again. In a
// save the open of the new file is the second open, its write the eleventh
// write (after ten records kept in memory), its sync and close the first ones,
// and the sync of the folder the second sync.
struct StepOccurrence {
    FileStep step;
    int occurrence;
};
StepOccurrence failingStep;
int stepsSeen = 0;

int16_t refuseOnce(FileStep step, const std::string&) {
    if (step != failingStep.step) return 0;
    return ++stepsSeen == failingStep.occurrence ? errnum::kPermissionDenied : 0;
}

TEST_F(HighScoreFileTest, EveryStepOfTheReplacementRunsAgainAfterAFailure) {
    const StepOccurrence cases[] = {{FileStep::Open, 1},  {FileStep::Open, 2},    {FileStep::Write, 11},
                                    {FileStep::Sync, 1},  {FileStep::Close, 1},   {FileStep::Replace, 1},
                                    {FileStep::Sync, 2},  {FileStep::Close, 2}};
    for (StepOccurrence c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step) * 100 + c.occurrence);
        writeFileBytes("Zobl.dat", fullTable());
        highScores = HighScoreTable{};
        loadHighScores();
        finishGameWith(4000);
        failingStep = c;
        stepsSeen = 0;
        setFileFaultHook(refuseOnce);
        reported.clear();
        retriesAllowed = 1;
        saveHighScores();
        setFileFaultHook(nullptr);
        EXPECT_EQ(reported, (std::vector<int16_t>{70}));
        Bytes after = readFileBytes("Zobl.dat");
        ASSERT_EQ(after.size(), 280u);
        EXPECT_EQ(Bytes(after.begin(), after.begin() + 28), record("        ", 4000, 4, "12-21-2026", 2));
        EXPECT_FALSE(std::filesystem::exists(replacementFileName("Zobl.dat")));
    }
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
