// Record files opened for replacing: the records written are put in place by
// the close, over the old bytes, in one rename.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/sim_session.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A handler that returns lets repeatUntilDone run the failed step again; throwing this instead
// leaves the loop, so a failure ends the test.
struct StopRetrying {};
void stopAtOnce(int16_t) { throw StopRetrying{}; }

class RecordReplaceTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Read while the fixture is built, before SetUp moves into the folder. TearDown goes back
    // there before the folder object is destroyed.
    std::string previous = std::filesystem::current_path().string();
    void SetUp() override {
        installErrorHandler(stopAtOnce);
        setFileFaultHook(nullptr);
        std::filesystem::current_path(folder.path);
    }
    void TearDown() override {
        installErrorHandler(nullptr);
        std::filesystem::current_path(previous);
    }
};

// Each byte tells its offset, wrapping past 255: counting(500, 3) has 0 at offset 253.
Bytes counting(size_t n, uint8_t from) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(from + i);
    return b;
}

TEST_F(RecordReplaceTest, NothingChangesOnDiskUntilTheClose) {
    const Bytes old = counting(100, 1);
    writeFileBytes("data", old);
    RecordFile file = openRecordFileForReplace("data", 10);
    writeNextRecord(file, Bytes(10, 0xEE).data());
    writeNextRecord(file, Bytes(10, 0xDD).data());
    EXPECT_EQ(readFileBytes("data"), old);
    // Reads see the file as it stands, and move the next write on as usual.
    Bytes buffer(10);
    // Records count from 1, so record 5 is bytes 40 to 49, which hold 41 to 50 here.
    readRecord(file, 5, buffer.data());
    EXPECT_EQ(buffer, counting(10, 41));
    writeNextRecord(file, Bytes(10, 0xCC).data());  // record 6
    closeRecordFile(file);

    Bytes expected = old;
    std::fill(expected.begin(), expected.begin() + 10, 0xEE);
    std::fill(expected.begin() + 10, expected.begin() + 20, 0xDD);
    std::fill(expected.begin() + 50, expected.begin() + 60, 0xCC);
    EXPECT_EQ(readFileBytes("data"), expected);
    EXPECT_FALSE(std::filesystem::exists(replacementFileName("data")));
}

TEST_F(RecordReplaceTest, AShortFileGrowsAndAMissingOneIsCreated) {
    writeFileBytes("short", counting(7, 1));
    // Seven bytes are one record of 4 and part of a second: the second write runs over the old end
    // and the third lies wholly beyond it, giving 12 bytes.
    RecordFile file = openRecordFileForReplace("short", 4);
    writeNextRecord(file, Bytes{9, 9, 9, 9}.data());
    writeNextRecord(file, Bytes{8, 8, 8, 8}.data());
    writeNextRecord(file, Bytes{7, 7, 7, 7}.data());
    closeRecordFile(file);
    EXPECT_EQ(readFileBytes("short"), (Bytes{9, 9, 9, 9, 8, 8, 8, 8, 7, 7, 7, 7}));

    RecordFile fresh = openRecordFileForReplace("fresh", 4);
    // Opening alone makes the missing file; the close without a write leaves it empty.
    EXPECT_TRUE(std::filesystem::exists("fresh"));
    closeRecordFile(fresh);
    EXPECT_EQ(std::filesystem::file_size("fresh"), 0u);
}

TEST_F(RecordReplaceTest, TheNewFileKeepsTheOldPermissionsAndALeftoverReplacementIsOverwritten) {
    writeFileBytes("data", counting(20, 1));
    ASSERT_EQ(::chmod("data", 0640), 0);
    // Longer than the 20 bytes to be saved, so writing over it without cutting it short would
    // leave a tail in data.
    writeFileBytes(replacementFileName("data"), counting(500, 3));  // from a save that was cut short
    RecordFile file = openRecordFileForReplace("data", 10);
    writeNextRecord(file, Bytes(10, 0).data());
    closeRecordFile(file);
    Bytes expected = counting(20, 1);
    std::fill(expected.begin(), expected.begin() + 10, 0);
    EXPECT_EQ(readFileBytes("data"), expected);
    struct stat info {};
    ASSERT_EQ(::stat("data", &info), 0);
    // A new file under the usual umask of 022 would get 0644, so 0640 has to come from the old
    // one.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

}  // namespace
