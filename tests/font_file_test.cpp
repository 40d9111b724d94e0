/*
 * Writes good and bad font files into a temporary current folder, then checks which bytes the
 * loader stores and which error it raises. Most tests build a file with image(), write it with
 * writeFont() and call load(), which turns a raised error into a return value. The usual handler
 * throws, because a handler that returns makes the loader start again; one test installs a
 * returning handler to check that path. Both handlers append to the shared list of raised numbers,
 * so tests that check the list after earlier errors clear it first.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include <array>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/rom_fonts.h"
#include "support/sim_session.h"
#include "text/fonts.h"

namespace {

// Carries the error number out of the loader. Throwing it is what keeps a bad file from being
// tried again.
struct LoadFailed {
    int16_t errorNumber;
};

std::vector<int16_t> raised;
void recordAndStop(int16_t errorNumber) {
    raised.push_back(errorNumber);
    throw LoadFailed{errorNumber};
}

// Runs the test inside a fresh folder, where the loader looks for "zobl.fnt".
class FontFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        previousFolder = here;
        ASSERT_EQ(chdir(folder.path.c_str()), 0);
        raised.clear();
        installErrorHandler(recordAndStop);
        // A non-zero fill makes stray writes visible, even writes of zero. load() replaces it with
        // zeros, so tests that depend on it call the loader directly.
        buffer.fill(0xEE);
    }
    void TearDown() override {
        installErrorHandler(nullptr);
        ASSERT_EQ(chdir(previousFolder.c_str()), 0);
    }

    TempFolder folder;
    std::string previousFolder;
    std::array<uint8_t, kFontBufferBytes> buffer{};

    // An image: tag, load segment, load offset, length, then data bytes 1, 2, 3, ...
    static std::vector<uint8_t> image(int length, int dataBytes, uint8_t tag = 0xFD, uint16_t segment = 0,
                                      uint16_t offset = 0) {
        // The three words are stored low byte first: a length of 944, 0x03B0, becomes B0 03. The
        // announced length and the number of data bytes are separate parameters so that a file can
        // contradict its header.
        std::vector<uint8_t> bytes = {tag,
                                      static_cast<uint8_t>(segment), static_cast<uint8_t>(segment >> 8),
                                      static_cast<uint8_t>(offset), static_cast<uint8_t>(offset >> 8),
                                      static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)};
        for (int i = 0; i < dataBytes; ++i) bytes.push_back(dataByte(i));
        return bytes;
    }
    // Values run from 1 to 251 and repeat, so byte 250 is 251 and byte 251 is 1. None is zero,
    // which keeps loaded bytes distinct from the cleared rest of the buffer.
    static uint8_t dataByte(int i) { return static_cast<uint8_t>(1 + i % 251); }
    void writeFont(const std::vector<uint8_t>& bytes) { writeFileBytes(folder.file("zobl.fnt"), bytes); }

    // Loads into a buffer of zeros; returns the error raised, or 0.
    int16_t load() {
        buffer.fill(0);
        try {
            loadFontImage(buffer.data());
        } catch (const LoadFailed& failed) {
            return failed.errorNumber;
        }
        return 0;
    }
    // Checks the whole buffer, not just the first n bytes, and stops at the first mismatch to keep
    // the report short.
    void expectLoaded(int n) {
        for (int i = 0; i < kFontBufferBytes; ++i)
            if (buffer[i] != (i < n ? dataByte(i) : 0)) {
                ADD_FAILURE() << "byte " << i << " of " << n << " is " << int(buffer[i]);
                return;
            }
    }
};

TEST_F(FontFileTest, GoodImagesLoadTheirDataAndLeaveTheRestZero) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int loaded;
    };
    std::vector<uint8_t> withEnd = image(944, 944);
    withEnd.push_back(0x1A);
    // At 16 bytes a glyph, 944 bytes hold codes 0 to 58, and 58 is ':'. The header's length
    // decides how much is loaded, so 300 bytes of data announced as 100 give 100.
    const Case cases[] = {
        {"the panels' glyphs, up to ':'", image(944, 944), 944},
        {"a full font of 256 glyphs", image(4096, 4096), 4096},
        {"an end-of-file byte after the data", withEnd, 944},
        {"extra bytes after the data", image(100, 300), 100},
        {"odd load segment and offset", image(4096, 4096, 0xFD, 0xB800, 0x1235), 4096},
        {"as much as the buffer holds", image(kFontBufferBytes, kFontBufferBytes), kFontBufferBytes},
        {"no data at all", image(0, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFont(c.bytes);
        EXPECT_EQ(load(), 0);
        expectLoaded(c.loaded);
    }
    EXPECT_TRUE(raised.empty());
}

TEST_F(FontFileTest, BadImagesAreError54AndLoadNothing) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"wrong tag with a correct length", image(944, 944, 0xFE)},
        {"tag of zero", image(4096, 4096, 0x00)},
        {"empty file", {}},
        {"header of one byte", {0xFD}},
        {"header of six bytes", {0xFD, 0, 0, 0, 0, 0x10}},
        {"data one byte short", image(944, 943)},
        {"no data for a full font", image(4096, 0)},
        {"length beyond the buffer", image(kFontBufferBytes + 1, kFontBufferBytes + 1)},
        {"largest length", image(0xFFFF, 0xFFFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFont(c.bytes);
        raised.clear();
        buffer.fill(0xEE);
        EXPECT_THROW(loadFontImage(buffer.data()), LoadFailed);
        // Comparing the whole list also shows that the error was raised exactly once.
        EXPECT_EQ(raised, std::vector<int16_t>{errnum::kBadFileMode});
        for (int i = 0; i < kFontBufferBytes; ++i)
            if (buffer[i] != 0xEE) {
                ADD_FAILURE() << "byte " << i << " was written";
                break;
            }
    }
}

// What is no regular file is a bad file at once, without waiting on it; a
// file of any size costs no more than its header and the data it announces.
TEST_F(FontFileTest, APipeADeviceOrAHugeFileNeitherHangsNorFillsMemory) {
    const std::string font = folder.file("zobl.fnt");
    // An ordinary blocking open for reading would wait here until a writer appeared, so a loader
    // that did that would hang the test.
    ASSERT_EQ(::mkfifo(font.c_str(), 0644), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(load(), errnum::kBadFileMode) << "a pipe with no writer";
    std::filesystem::remove(font);
    std::filesystem::create_symlink("/dev/zero", font);
    EXPECT_EQ(load(), errnum::kBadFileMode) << "a device";
    std::filesystem::remove(font);
    std::filesystem::create_directory(font);
    EXPECT_EQ(load(), errnum::kBadFileMode) << "a folder";
    std::filesystem::remove(font);

    // 8 GB: a good image followed by a hole, and a bad one announcing 64 KB.
    for (bool good : {true, false}) {
        writeFont(good ? image(944, 944) : image(0xFFFF, 100));
        int fd = ::open(font.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        // Extending the file leaves a hole that reads as zeros. The bad file therefore does have
        // the 65535 bytes it announces, and must be refused because they exceed the buffer.
        ASSERT_EQ(::ftruncate(fd, off_t{8} << 30), 0);
        ::close(fd);
        EXPECT_EQ(load(), good ? 0 : errnum::kBadFileMode);
        if (good) expectLoaded(944);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(FontFileTest, AMissingFileIsError53) {
    EXPECT_EQ(load(), errnum::kFileNotFound);
    EXPECT_EQ(raised, std::vector<int16_t>{errnum::kFileNotFound});
}

// The handler's return means "try again": the load starts over from opening the file.
std::string retryFolder;
int retries = 0;
void putGoodFontAndRetry(int16_t errorNumber) {
    raised.push_back(errorNumber);
    // Gives up on the fourth error, so a loader that keeps rejecting the good file fails the test
    // instead of looping for ever.
    if (++retries > 3) throw LoadFailed{errorNumber};
    std::vector<uint8_t> good = {0xFD, 0, 0, 0, 0, 0x10, 0};
    // Data from 0x80 to 0x8F cannot be confused with the 1 to 16 in the rejected image, so bytes
    // kept from the first attempt would show.
    for (int i = 0; i < 16; ++i) good.push_back(static_cast<uint8_t>(0x80 + i));
    writeFileBytes(retryFolder + "/zobl.fnt", good);
}

TEST_F(FontFileTest, AfterTheHandlerReturnsTheLoadStartsOver) {
    for (bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "bad tag");
        if (!missing) writeFont(image(16, 16, 0x00));
        else std::remove(folder.file("zobl.fnt").c_str());
        raised.clear();
        retries = 0;
        retryFolder = folder.path;
        installErrorHandler(putGoodFontAndRetry);
        buffer.fill(0);
        loadFontImage(buffer.data());
        EXPECT_EQ(raised, std::vector<int16_t>{missing ? errnum::kFileNotFound : errnum::kBadFileMode});
        for (int i = 0; i < 16; ++i) EXPECT_EQ(buffer[i], 0x80 + i);
        EXPECT_EQ(buffer[16], 0);
    }
}

TEST_F(FontFileTest, SetUpPointsTheGameAtItsFontsAndItsOwnBuffer) {
    writeFont(image(944, 944));
    setUpFonts();
    EXPECT_EQ(romFont14Location, romFont8x14());
    ASSERT_NE(fontImageLocation, nullptr);
    EXPECT_NE(fontImageLocation, romFont8x8());
    for (int i = 0; i < kFontBufferBytes; ++i)
        if (fontImageLocation[i] != (i < 944 ? dataByte(i) : 0)) {
            ADD_FAILURE() << "byte " << i;
            break;
        }
    // A later set-up starts from a zeroed buffer again.
    writeFont(image(16, 16));
    // The second font is shorter on purpose. Byte 16 was 17 after the first load and must now be
    // zero, which it would not be if the buffer were reused uncleared.
    setUpFonts();
    EXPECT_EQ(fontImageLocation[15], dataByte(15));
    EXPECT_EQ(fontImageLocation[16], 0);
}

TEST_F(FontFileTest, TheBuiltFontLoads) {
    copyBuiltFont(folder.path);
    EXPECT_EQ(load(), 0);
    EXPECT_TRUE(raised.empty());
}

}  // namespace
