#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

#include "platform/files.h"
#include "platform/program.h"
#include "support/sim_session.h"

namespace {

// Every failure the file layer reports lands here; the test decides whether
// the step runs again.
std::vector<int16_t> reported;
int retriesAllowed = 0;

struct StopRetrying {};

void recordingHandler(int16_t errorNumber) {
    reported.push_back(errorNumber);
    if (retriesAllowed-- <= 0) throw StopRetrying{};
}

class RecordFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string previous = std::filesystem::current_path().string();

    void SetUp() override {
        reported.clear();
        retriesAllowed = 0;
        installErrorHandler(recordingHandler);
        setFileFaultHook(nullptr);
        std::filesystem::current_path(folder.path);
    }
    void TearDown() override {
        setFileFaultHook(nullptr);
        installErrorHandler(nullptr);
        std::filesystem::current_path(previous);
    }
};

std::vector<uint8_t> record(uint8_t fill) { return std::vector<uint8_t>(28, fill); }

TEST_F(RecordFileTest, OpeningAMissingFileCreatesItEmpty) {
    RecordFile file = openRecordFile("Zobl.dat", 28);
    closeRecordFile(file);
    EXPECT_TRUE(std::filesystem::exists("Zobl.dat"));
    EXPECT_EQ(std::filesystem::file_size("Zobl.dat"), 0u);
    EXPECT_TRUE(reported.empty());
}

TEST_F(RecordFileTest, ReadingBeyondTheEndGivesZeroBytes) {
    std::vector<uint8_t> bytes(30);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i + 1);
    writeFileBytes("Zobl.dat", bytes);
    RecordFile file = openRecordFile("Zobl.dat", 28);
    std::vector<uint8_t> buffer(28, 0xEE);
    readRecord(file, 1, buffer.data());
    EXPECT_EQ(buffer, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 28));
    readRecord(file, 2, buffer.data());
    EXPECT_EQ(buffer[0], 29);
    EXPECT_EQ(buffer[1], 30);
    for (int i = 2; i < 28; ++i) EXPECT_EQ(buffer[i], 0) << i;
    buffer.assign(28, 0xEE);
    readRecord(file, 10, buffer.data());
    EXPECT_EQ(buffer, record(0));
    closeRecordFile(file);
    EXPECT_EQ(readFileBytes("Zobl.dat"), bytes);  // reading changes nothing
}

TEST_F(RecordFileTest, WritesFollowTheRecordLastReadOrWritten) {
    RecordFile file = openRecordFile("Zobl.dat", 28);
    writeNextRecord(file, record(1).data());  // record 1 right after opening
    writeNextRecord(file, record(2).data());
    std::vector<uint8_t> buffer(28);
    readRecord(file, 1, buffer.data());
    writeNextRecord(file, record(9).data());  // after reading record 1: record 2
    closeRecordFile(file);
    std::vector<uint8_t> bytes = readFileBytes("Zobl.dat");
    ASSERT_EQ(bytes.size(), 56u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[28], 9);
}

TEST_F(RecordFileTest, BytesBeyondTheRecordsWrittenAreLeftAlone) {
    std::vector<uint8_t> bytes(300, 0xAB);
    writeFileBytes("Zobl.dat", bytes);
    RecordFile file = openRecordFile("Zobl.dat", 28);
    for (int n = 1; n <= 10; ++n) writeNextRecord(file, record(static_cast<uint8_t>(n)).data());
    closeRecordFile(file);
    std::vector<uint8_t> after = readFileBytes("Zobl.dat");
    ASSERT_EQ(after.size(), 300u);
    EXPECT_EQ(after[0], 1);
    EXPECT_EQ(after[279], 10);
    for (size_t i = 280; i < 300; ++i) EXPECT_EQ(after[i], 0xAB) << i;
}

TEST_F(RecordFileTest, AFolderWhereTheFileShouldBeIsReported) {
    std::filesystem::create_directory("Zobl.dat");
    EXPECT_THROW(openRecordFile("Zobl.dat", 28), StopRetrying);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], errnum::kPathAccess);
}

TEST_F(RecordFileTest, MissingFolderOnTheWayIsAPathError) {
    EXPECT_THROW(openRecordFile("no-such-folder/Zobl.dat", 28), StopRetrying);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], errnum::kPathNotFound);
}

TEST_F(RecordFileTest, WholeFileReadReportsAMissingFileAs53) {
    EXPECT_THROW(readWholeFile("zobl.fnt"), StopRetrying);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], errnum::kFileNotFound);
    writeFileBytes("zobl.fnt", {0xFD, 1, 2});
    reported.clear();
    EXPECT_EQ(readWholeFile("zobl.fnt"), (std::vector<uint8_t>{0xFD, 1, 2}));
    EXPECT_TRUE(reported.empty());
}

// A read-only medium. As root, permission bits stop nothing, so the folder is
// a read-only mount where the machine allows it; otherwise, as a plain user,
// a folder without write permission does the same.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& path) : path_(path) {
        if (::mount("tmpfs", path.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0) {
            mounted_ = true;
        } else if (geteuid() != 0) {
            chmod(path.c_str(), 0555);
            usable_ = true;
        }
        usable_ = usable_ || mounted_;
    }
    ~ReadOnlyFolder() {
        if (mounted_) umount(path_.c_str());
        chmod(path_.c_str(), 0755);
    }
    bool usable() const { return usable_; }

private:
    std::string path_;
    bool mounted_ = false;
    bool usable_ = false;
};

TEST_F(RecordFileTest, ReadOnlyMediumIsReportedAs70AndTheOpenRunsAgain) {
    std::filesystem::create_directory("ro");
    {
        ReadOnlyFolder readOnly(folder.file("ro"));
        if (!readOnly.usable()) GTEST_SKIP() << "root without the right to mount: no read-only medium to be had";
        retriesAllowed = 2;
        EXPECT_THROW(openRecordFile("ro/Zobl.dat", 28), StopRetrying);
        EXPECT_EQ(reported, (std::vector<int16_t>{70, 70, 70}));
    }
    // Once the medium is writable again, the step that is run again succeeds.
    reported.clear();
    RecordFile file = openRecordFile("ro/Zobl.dat", 28);
    closeRecordFile(file);
    EXPECT_TRUE(reported.empty());
}

int16_t failFirstTwoWrites(FileStep step, const std::string&) {
    static int writes = 0;
    if (step != FileStep::Write) return 0;
    return ++writes <= 2 ? errnum::kDiskNotReady : 0;
}

TEST_F(RecordFileTest, AFailedWriteRunsAgainAndTheRecordsFollowInOrder) {
    setFileFaultHook(failFirstTwoWrites);
    retriesAllowed = 5;
    RecordFile file = openRecordFile("Zobl.dat", 28);
    for (int n = 1; n <= 3; ++n) writeNextRecord(file, record(static_cast<uint8_t>(n)).data());
    closeRecordFile(file);
    EXPECT_EQ(reported, (std::vector<int16_t>{71, 71}));
    std::vector<uint8_t> bytes = readFileBytes("Zobl.dat");
    ASSERT_EQ(bytes.size(), 84u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[28], 2);
    EXPECT_EQ(bytes[56], 3);
}

TEST(ErrorNumbers, OperatingSystemErrorsMapToTheGamesNumbers) {
    struct Case { int os; int16_t game; };
    const Case cases[] = {{ENOENT, 53}, {EACCES, 70}, {EPERM, 70}, {EROFS, 70}, {ENOSPC, 61}, {EDQUOT, 61},
                          {EIO, 57}, {EISDIR, 75}, {ENOTDIR, 76}, {ENAMETOOLONG, 76}, {EMFILE, 67},
                          {ENOMEM, 7}, {ENOMEDIUM, 71}, {ENXIO, 68}};
    for (const Case& c : cases) EXPECT_EQ(errorNumberFor(c.os), c.game) << std::strerror(c.os);
}

TEST(ErrorNumbers, WithoutAHandlerAFailureEndsTheProgram) {
    installErrorHandler(nullptr);
    EXPECT_THROW(raiseRuntimeError(61), ProgramEnd);
}

}  // namespace
