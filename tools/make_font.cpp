// Builds the game's font file "zobl.fnt" from its text art.
//
//   make_font ART OUT
//
// ART holds 8 x 16 glyphs from code 0x20 on, in the block form the built-in
// character sets use (see platform/glyph_art.h). OUT is a memory image: tag
// 0xFD, load segment, load offset and length n as little-endian words, the n
// data bytes (16 a glyph, glyph c at 16c, codes below 0x20 blank), then the
// end-of-file byte 0x1A such images carry.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/glyph_art.h"

namespace {

constexpr int kRows = 16;
constexpr int kFirstCode = 0x20;
constexpr int kMaxGlyphs = 256 - kFirstCode;
// The game chooses where the data go and ignores these two words.
constexpr uint16_t kLoadSegment = 0x0000;
constexpr uint16_t kLoadOffset = 0x0000;

void putWord(std::vector<uint8_t>& out, uint16_t word) {
    out.push_back(static_cast<uint8_t>(word & 0xFF));
    out.push_back(static_cast<uint8_t>(word >> 8));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_font ART OUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make_font: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string art = text.str();

    // Too big for the stack as a local.
    auto parsed = std::make_unique<GlyphArt<kRows, kMaxGlyphs>>(parseGlyphArt<kRows, kMaxGlyphs>(art, kFirstCode, 0));
    if (parsed->problem != GlyphArtProblem::none || parsed->glyphCount == 0) {
        std::fprintf(stderr, "%s:%d: %s\n", argv[1], parsed->problemLine,
                     parsed->glyphCount == 0 ? "no glyphs" : glyphArtProblemText(parsed->problem));
        return 1;
    }

    const int dataBytes = (kFirstCode + parsed->glyphCount) * kRows;
    std::vector<uint8_t> image;
    image.push_back(0xFD);
    putWord(image, kLoadSegment);
    putWord(image, kLoadOffset);
    putWord(image, static_cast<uint16_t>(dataBytes));
    image.resize(image.size() + kFirstCode * kRows, 0);
    image.insert(image.end(), parsed->bytes.begin(), parsed->bytes.begin() + parsed->glyphCount * kRows);
    image.push_back(0x1A);

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!out) {
        std::fprintf(stderr, "make_font: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
