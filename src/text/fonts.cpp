#include "text/fonts.h"

#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/program.h"
#include "platform/rom_fonts.h"
#include "text/graphics_text.h"

const uint8_t* romFont14Location = nullptr;
const uint8_t* fontImageLocation = nullptr;

namespace {

// The game's own 8 x 16 font, filled once at start-up and kept to the end.
uint8_t fontBuffer[kFontBufferBytes] = {};

constexpr uint8_t kImageTag = 0xFD;
constexpr size_t kImageHeaderBytes = 7;
const char* const kFontFileName = "zobl.fnt";

// A memory image: tag, load segment, load offset, data length n (little-endian
// words), then the n data bytes. The load address is ours to choose, so the
// segment and offset are not read; anything after the data is not read either.
// A length the buffer cannot hold is a bad image like any other.
bool copyImageData(const std::vector<uint8_t>& image, uint8_t* buffer) {
    if (image.size() < kImageHeaderBytes || image[0] != kImageTag) return false;
    const size_t length = image[5] | (image[6] << 8);
    if (length > kFontBufferBytes || image.size() - kImageHeaderBytes < length) return false;
    std::memcpy(buffer, image.data() + kImageHeaderBytes, length);
    return true;
}

// How many data bytes a header asks to be read: none when the image is bad
// already (wrong tag, or more than the buffer holds).
size_t announcedDataBytes(const std::vector<uint8_t>& header) {
    if (header.size() < kImageHeaderBytes || header[0] != kImageTag) return 0;
    const size_t length = header[5] | (header[6] << 8);
    return length > kFontBufferBytes ? 0 : length;
}

}  // namespace

void readRomFontPointers(const uint8_t*& romFont14, const uint8_t*& graphicsFont) {
    romFont14 = romFont8x14();
    keepRomFont14Location(romFont14);
    // In the 640 x 350 mode the graphics character set is the 8 x 14 one.
    graphicsFont = romFont8x14();
}

void loadFontImage(uint8_t* buffer) {
    for (;;) {
        // A missing or unreadable file, or one that is not a regular file, is
        // reported (and retried) inside the read, which takes no more than the
        // header and the data it announces, whatever the file's size.
        const std::vector<uint8_t> image = readFileStart(kFontFileName, kImageHeaderBytes, announcedDataBytes);
        if (copyImageData(image, buffer)) return;
        noteFailingFile(kFontFileName);
        raiseRuntimeError(errnum::kBadFileMode);
    }
}

void setUpFonts() {
    readRomFontPointers(romFont14Location, fontImageLocation);
    std::memset(fontBuffer, 0, sizeof fontBuffer);
    loadFontImage(fontBuffer);
    fontImageLocation = fontBuffer;
}
