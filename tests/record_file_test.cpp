// Record files and the start of a file read whole, on real files: in place,
// through links, read-only, locked, and never waiting on what is no file.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/program.h"
#include "support/sim_session.h"
#include "support/test_users.h"

namespace {

using Bytes = std::vector<uint8_t>;

class RecordFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string previous = std::filesystem::current_path().string();

    void SetUp() override {
        installErrorHandler(nullptr);
        setFileFaultHook(nullptr);
        std::filesystem::current_path(folder.path);
    }
    void TearDown() override {
        setFileFaultHook(nullptr);
        setFileLockWait(5000);
        std::filesystem::current_path(previous);
    }
};

Bytes record(uint8_t fill) { return Bytes(28, fill); }

Bytes counting(size_t n, uint8_t from) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(from + i);
    return b;
}

// Ten records 1..10 of 28 bytes, made of their numbers.
Bytes tenRecords() {
    Bytes all;
    for (uint8_t n = 1; n <= 10; ++n) {
        Bytes r = record(n);
        all.insert(all.end(), r.begin(), r.end());
    }
    return all;
}

mode_t modeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST_F(RecordFileTest, AMissingFileIsCreatedEmptyWithTheUsualMode) {
    const mode_t mask = ::umask(022);
    RecordFile file;
    EXPECT_EQ(openRecordFile(file, "Zobl.dat", 28, FileAccess::ReadWrite), 0);
    EXPECT_FALSE(file.readOnly);
    EXPECT_EQ(closeRecordFile(file), 0);
    ::umask(mask);
    ASSERT_TRUE(std::filesystem::exists("Zobl.dat"));
    EXPECT_EQ(std::filesystem::file_size("Zobl.dat"), 0u);
    // As any program makes a data file: 0666 less the umask, so a shared
    // folder's umask decides who else may write it.
    EXPECT_EQ(modeOf("Zobl.dat"), 0644u);
}

TEST_F(RecordFileTest, ReadingBeyondTheEndGivesZeroBytes) {
    Bytes bytes = counting(30, 1);
    writeFileBytes("Zobl.dat", bytes);
    RecordFile file;
    ASSERT_EQ(openRecordFile(file, "Zobl.dat", 28, FileAccess::ReadWrite), 0);
    Bytes buffer(28, 0xEE);
    EXPECT_EQ(readRecord(file, 1, buffer.data()), 0);
    EXPECT_EQ(buffer, Bytes(bytes.begin(), bytes.begin() + 28));
    EXPECT_EQ(readRecord(file, 2, buffer.data()), 0);
    EXPECT_EQ(buffer[0], 29);
    EXPECT_EQ(buffer[1], 30);
    for (int i = 2; i < 28; ++i) EXPECT_EQ(buffer[i], 0) << i;
    buffer.assign(28, 0xEE);
    EXPECT_EQ(readRecord(file, 10, buffer.data()), 0);
    EXPECT_EQ(buffer, record(0));
    EXPECT_EQ(readRecord(file, 0, buffer.data()), errnum::kBadArgument);
    EXPECT_EQ(closeRecordFile(file), 0);
    EXPECT_EQ(readFileBytes("Zobl.dat"), bytes);  // reading changes nothing
}

// The records go in place in one write: the bytes before and after them, the
// file's length beyond them, its inode and its mode stay.
TEST_F(RecordFileTest, RecordsAreWrittenInPlaceAndTheRestOfTheFileStays) {
    writeFileBytes("Zobl.dat", Bytes(300, 0xAB));
    ASSERT_EQ(::chmod("Zobl.dat", 0604), 0);
    struct stat before {};
    ASSERT_EQ(::stat("Zobl.dat", &before), 0);

    RecordFile file;
    ASSERT_EQ(openRecordFile(file, "Zobl.dat", 28, FileAccess::ReadWrite), 0);
    const Bytes records = tenRecords();
    EXPECT_EQ(writeRecords(file, 1, records.data(), 10), 0);
    EXPECT_EQ(writeRecords(file, 4, Bytes(56, 0x44).data(), 2), 0);  // records 4 and 5 only
    EXPECT_EQ(syncRecordFile(file), 0);
    EXPECT_EQ(closeRecordFile(file), 0);

    Bytes expected = records;
    std::fill(expected.begin() + 84, expected.begin() + 140, 0x44);
    expected.resize(300, 0xAB);
    EXPECT_EQ(readFileBytes("Zobl.dat"), expected);
    struct stat after {};
    ASSERT_EQ(::stat("Zobl.dat", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(modeOf("Zobl.dat"), 0604u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
}

// A huge sparse file: only its first bytes are ever read or written, so a
// save costs what a save of 280 bytes costs.
TEST_F(RecordFileTest, AHugeSparseFileIsNeverReadOrCopiedBeyondItsRecords) {
    {
        int fd = ::open("Zobl.dat", O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{8} << 30), 0);  // 8 GB, all of it a hole
        ::close(fd);
    }
    const auto start = std::chrono::steady_clock::now();
    RecordFile file;
    ASSERT_EQ(openRecordFile(file, "Zobl.dat", 28, FileAccess::ReadWrite), 0);
    Bytes buffer(28);
    for (int n = 1; n <= 10; ++n) ASSERT_EQ(readRecord(file, n, buffer.data()), 0);
    const Bytes records = tenRecords();
    EXPECT_EQ(writeRecords(file, 1, records.data(), 10), 0);
    EXPECT_EQ(syncRecordFile(file), 0);
    EXPECT_EQ(closeRecordFile(file), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    struct stat info {};
    ASSERT_EQ(::stat("Zobl.dat", &info), 0);
    EXPECT_EQ(info.st_size, off_t{8} << 30);
    EXPECT_LE(info.st_blocks * 512, 64 * 1024) << "only the first block was filled";
    int fd = ::open("Zobl.dat", O_RDONLY);
    Bytes head(280);
    ASSERT_EQ(::pread(fd, head.data(), head.size(), 0), 280);
    ::close(fd);
    EXPECT_EQ(head, records);
}

// Through the player's own symbolic link and a hard link: the table reached
// is the one linked to, the links stay. A dangling link makes no file.
TEST_F(RecordFileTest, OwnLinksAreFollowedAndStayLinks) {
    std::filesystem::create_directory("elsewhere");
    writeFileBytes("elsewhere/table", Bytes(28, 0x11));
    std::filesystem::create_symlink("elsewhere/table", "Zobl.dat");
    std::filesystem::create_hard_link("elsewhere/table", "hard.dat");
    std::filesystem::create_symlink("table", "elsewhere/inner.dat");
    std::filesystem::create_symlink("elsewhere/inner.dat", "chain.dat");
    std::filesystem::create_symlink(folder.file("elsewhere/table"), "absolute.dat");

    struct Case { const char* name; uint8_t fill; };
    for (Case c : {Case{"Zobl.dat", 0x22}, Case{"hard.dat", 0x33}, Case{"chain.dat", 0x44}, Case{"absolute.dat", 0x55}}) {
        SCOPED_TRACE(c.name);
        RecordFile file;
        ASSERT_EQ(openRecordFile(file, c.name, 28, FileAccess::ReadWrite), 0);
        EXPECT_EQ(writeRecords(file, 1, record(c.fill).data(), 1), 0);
        EXPECT_EQ(closeRecordFile(file), 0);
        EXPECT_EQ(readFileBytes("elsewhere/table"), record(c.fill));
    }
    EXPECT_TRUE(std::filesystem::is_symlink("Zobl.dat"));
    EXPECT_EQ(std::filesystem::hard_link_count("hard.dat"), 2u);

    std::filesystem::create_symlink("elsewhere/not-yet", "dangling.dat");
    std::filesystem::create_symlink("dangling.dat", "to-dangling.dat");
    for (const char* name : {"dangling.dat", "to-dangling.dat"}) {
        for (FileAccess access : {FileAccess::ReadWrite, FileAccess::ReadIfNotWritable}) {
            RecordFile file;
            EXPECT_EQ(openRecordFile(file, name, 28, access), errnum::kPathNotFound) << name;
            EXPECT_LT(file.fd, 0);
        }
    }
    EXPECT_FALSE(std::filesystem::exists("elsewhere/not-yet")) << "nothing made through a dangling link";
    std::filesystem::create_symlink("loop-b.dat", "loop-a.dat");
    std::filesystem::create_symlink("loop-a.dat", "loop-b.dat");
    RecordFile looping;
    EXPECT_EQ(openRecordFile(looping, "loop-a.dat", 28, FileAccess::ReadWrite), errnum::kPathNotFound);
}

// A link in a shared folder made by another player is never followed, for
// reading or writing: the path error (75), the file it names untouched. A
// link of root's (the admin's) is followed.
TEST_F(RecordFileTest, ALinkAnotherPlayerMadeIsRefused) {
    auto player = testUser("zorbelkan-p1");
    auto other = testUser("zorbelkan-p2");
    if (!player || !other) GTEST_SKIP() << "needs root to make two players";
    ASSERT_EQ(::chmod(folder.path.c_str(), 0777), 0);
    writeFileBytes("victim", Bytes(280, 0x66));
    ASSERT_EQ(::chown("victim", player->uid, player->gid), 0);
    ASSERT_EQ(::chmod("victim", 0644), 0);
    writeFileBytes("admins", Bytes(28, 0x77));
    ASSERT_EQ(::chmod("admins", 0666), 0);
    std::filesystem::create_symlink(folder.file("victim"), "planted.dat");
    ASSERT_EQ(::lchown("planted.dat", other->uid, other->gid), 0);
    std::filesystem::create_symlink("admins", "admins.dat");
    std::filesystem::create_symlink(folder.file("victim"), "own.dat");
    ASSERT_EQ(::lchown("own.dat", player->uid, player->gid), 0);
    const std::string base = folder.path + "/";
    const int answer = runAsUser(*player, [&]() -> int {
        for (FileAccess access : {FileAccess::ReadWrite, FileAccess::ReadIfNotWritable}) {
            RecordFile file;
            if (openRecordFile(file, base + "planted.dat", 28, access) != errnum::kPathAccess) return 1;
            if (file.fd >= 0) return 2;
        }
        RecordFile admins;
        if (openRecordFile(admins, base + "admins.dat", 28, FileAccess::ReadWrite) != 0) return 3;
        RecordFile own;
        if (openRecordFile(own, base + "own.dat", 28, FileAccess::ReadWrite) != 0) return 4;
        return writeRecords(own, 1, record(0x12).data(), 1) == 0 ? 0 : 5;
    });
    EXPECT_EQ(answer, 0);
    Bytes expected(280, 0x66);
    std::copy_n(record(0x12).begin(), 28, expected.begin());
    EXPECT_EQ(readFileBytes("victim"), expected) << "written through the player's own link only";
    // Root, too, follows no player's link.
    RecordFile file;
    EXPECT_EQ(openRecordFile(file, "planted.dat", 28, FileAccess::ReadWrite), errnum::kPathAccess);
    EXPECT_EQ(openRecordFile(file, "own.dat", 28, FileAccess::ReadWrite), errnum::kPathAccess);
}

TEST_F(RecordFileTest, WhatIsNoRegularFileIsAPathErrorAndNothingWaitsOnIt) {
    std::filesystem::create_directory("folder.dat");
    ASSERT_EQ(::mkfifo("pipe.dat", 0644), 0);
    struct Case { const char* name; int16_t error; };
    for (Case c : {Case{"folder.dat", errnum::kPathAccess}, Case{"pipe.dat", errnum::kPathAccess},
                   Case{"/dev/null", errnum::kPathAccess}, Case{"no-such-folder/Zobl.dat", errnum::kPathNotFound}}) {
        for (FileAccess access : {FileAccess::ReadWrite, FileAccess::ReadIfNotWritable}) {
            RecordFile file;
            EXPECT_EQ(openRecordFile(file, c.name, 28, access), c.error) << c.name;
            EXPECT_LT(file.fd, 0) << c.name;
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory("folder.dat"));
    EXPECT_TRUE(std::filesystem::is_fifo("pipe.dat"));
}

// A table this player may read but not write: read-only when asked, refused
// (70) for writing, as the write of a file opened read-only is.
TEST_F(RecordFileTest, AFileThatMayOnlyBeReadOpensForReading) {
    auto player = testUser("zorbelkan-p1");
    if (!player) GTEST_SKIP() << "needs root to make a second player";
    writeFileBytes("Zobl.dat", counting(28, 5));
    ASSERT_EQ(::chmod("Zobl.dat", 0444), 0);
    ASSERT_EQ(::chmod(folder.path.c_str(), 0777), 0);
    const std::string path = folder.file("Zobl.dat");
    int answer = runAsUser(*player, [&]() -> int {
        RecordFile file;
        if (openRecordFile(file, path, 28, FileAccess::ReadWrite) != errnum::kPermissionDenied) return 1;
        if (openRecordFile(file, path, 28, FileAccess::ReadIfNotWritable) != 0 || !file.readOnly) return 2;
        Bytes buffer(28);
        if (readRecord(file, 1, buffer.data()) != 0 || buffer != counting(28, 5)) return 3;
        if (lockRecordFile(file, false) != 0) return 4;
        if (writeRecords(file, 1, buffer.data(), 1) != errnum::kPermissionDenied) return 5;
        return closeRecordFile(file) == 0 ? 0 : 6;
    });
    EXPECT_EQ(answer, 0);
    // Unreadable as well: nothing to fall back on.
    ASSERT_EQ(::chmod("Zobl.dat", 0), 0);
    answer = runAsUser(*player, [&]() -> int {
        RecordFile file;
        return openRecordFile(file, path, 28, FileAccess::ReadIfNotWritable) == errnum::kPermissionDenied ? 0 : 1;
    });
    EXPECT_EQ(answer, 0);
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

TEST_F(RecordFileTest, AMissingFileOnAReadOnlyMediumIsRefusedAs70) {
    std::filesystem::create_directory("ro");
    {
        ReadOnlyFolder readOnly(folder.file("ro"));
        if (!readOnly.usable()) GTEST_SKIP() << "root without the right to mount: no read-only medium to be had";
        for (FileAccess access : {FileAccess::ReadWrite, FileAccess::ReadIfNotWritable}) {
            RecordFile file;
            EXPECT_EQ(openRecordFile(file, "ro/Zobl.dat", 28, access), errnum::kPermissionDenied);
        }
    }
    RecordFile file;
    EXPECT_EQ(openRecordFile(file, "ro/Zobl.dat", 28, FileAccess::ReadWrite), 0);
}

// A lock held by another game is waited for, up to the bound; then the drive
// counts as not ready. Shared locks do not wait for each other.
TEST_F(RecordFileTest, ALockHeldElsewhereIsWaitedForWithABound) {
    writeFileBytes("Zobl.dat", {});
    int other = ::open("Zobl.dat", O_RDWR);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    setFileLockWait(100);
    RecordFile file;
    ASSERT_EQ(openRecordFile(file, "Zobl.dat", 28, FileAccess::ReadWrite), 0);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(lockRecordFile(file, false), errnum::kDiskNotReady);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));

    // Let go while this one waits: it gets the lock.
    setFileLockWait(5000);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::flock(other, LOCK_UN);
    });
    EXPECT_EQ(lockRecordFile(file, true), 0);
    release.join();
    // Held exclusively here, the other cannot have it; closing lets it go.
    EXPECT_NE(::flock(other, LOCK_SH | LOCK_NB), 0);
    EXPECT_EQ(closeRecordFile(file), 0);
    EXPECT_EQ(::flock(other, LOCK_SH | LOCK_NB), 0);
    RecordFile reader;
    ASSERT_EQ(openRecordFile(reader, "Zobl.dat", 28, FileAccess::ReadWrite), 0);
    EXPECT_EQ(lockRecordFile(reader, false), 0);
    ::close(other);
}

// The start of a file: the header, then what it asks for, never more; a
// missing file is 53 and anything but a regular file a bad file (54), at once.
size_t lengthInByte1(const std::vector<uint8_t>& header) { return header.size() >= 2 ? header[1] : 0; }

TEST_F(RecordFileTest, TheStartOfAFileIsReadAsFarAsItsHeaderAsks) {
    std::vector<int16_t> reported;
    static std::vector<int16_t>* log = nullptr;
    log = &reported;
    installErrorHandler([](int16_t n) {
        log->push_back(n);
        throw ProgramEnd{};
    });
    Bytes file = counting(100, 0);
    file[1] = 5;
    writeFileBytes("image", file);
    EXPECT_EQ(readFileStart("image", 3, lengthInByte1), Bytes({0, 5, 2, 3, 4, 5, 6, 7}));
    writeFileBytes("short", {9, 200, 1});
    EXPECT_EQ(readFileStart("short", 3, lengthInByte1), Bytes({9, 200, 1}));
    EXPECT_TRUE(reported.empty());

    ASSERT_EQ(::mkfifo("pipe", 0644), 0);
    {
        // A sparse file far beyond any memory: only the header is read.
        int fd = ::open("huge", O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{64} << 30), 0);
        ::close(fd);
        EXPECT_EQ(readFileStart("huge", 7, lengthInByte1), Bytes(7, 0));
    }
    struct Case { const char* name; int16_t error; };
    for (Case c : {Case{"missing", errnum::kFileNotFound}, Case{"pipe", errnum::kBadFileMode},
                   Case{"/dev/zero", errnum::kBadFileMode}, Case{".", errnum::kBadFileMode}}) {
        reported.clear();
        EXPECT_THROW(readFileStart(c.name, 7, lengthInByte1), ProgramEnd) << c.name;
        EXPECT_EQ(reported, std::vector<int16_t>{c.error}) << c.name;
    }
    installErrorHandler(nullptr);
}

TEST(ErrorNumbers, OperatingSystemErrorsMapToTheGamesNumbers) {
    struct Case { int os; int16_t game; };
    const Case cases[] = {{ENOENT, 53}, {EACCES, 70}, {EPERM, 70}, {EROFS, 70}, {ENOSPC, 61}, {EDQUOT, 61},
                          {EIO, 57}, {EISDIR, 75}, {ENOTDIR, 76}, {ENAMETOOLONG, 76}, {EMFILE, 67},
                          {ENOMEM, 7}, {ENOMEDIUM, 71}, {ENXIO, 68}, {EWOULDBLOCK, 71}};
    for (const Case& c : cases) EXPECT_EQ(errorNumberFor(c.os), c.game) << std::strerror(c.os);
}

TEST(ErrorNumbers, WithoutAHandlerAFailureEndsTheProgram) {
    installErrorHandler(nullptr);
    EXPECT_THROW(raiseRuntimeError(61), ProgramEnd);
}

// A step that fails runs again, with everything of its attempt, until it succeeds.
TEST(ErrorNumbers, AnAttemptRunsAgainAfterEachReportedFailure) {
    static int reports = 0;
    reports = 0;
    installErrorHandler([](int16_t) { ++reports; });
    int attempts = 0;
    repeatUntilDone("Zobl.dat", [&]() -> int16_t { return ++attempts < 4 ? errnum::kDiskNotReady : 0; });
    EXPECT_EQ(attempts, 4);
    EXPECT_EQ(reports, 3);
    installErrorHandler(nullptr);
}

}  // namespace
