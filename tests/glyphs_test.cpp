// The drawn character sets and the game's font file: every glyph there, the
// blanks blank, letters of one height, the panel characters inside the rows
// the panels wipe, and the layout of "zobl.fnt".
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/glyph_art.h"
#include "platform/rom_fonts.h"

namespace {

// A file that cannot be opened gives an empty vector and no error, so the tests check the size
// before they look at glyphs.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A view only: glyphs points into data owned elsewhere, which has to outlive it.
struct Font {
    const char* name;
    const uint8_t* glyphs;  // glyph c at rows * c
    int rows;
    int count;
};

// The font file's data as the game loads it: glyph c at 16c.
const std::vector<uint8_t>& zoblFile() {
    // Read once and kept until the process ends, so the pointers that zoblFont hands out stay
    // valid.
    static const std::vector<uint8_t> file = readFile(ZORBELKAN_SOURCE_DIR "/data/zobl.fnt");
    return file;
}

Font zoblFont() {
    const auto& file = zoblFile();
    // The length is stored low byte first: 0xB0, 0x03 is 176 + 3 * 256 = 944 bytes, or 59 glyphs.
    // A file too short for the header counts as having none.
    int length = file.size() >= 7 ? file[5] | (file[6] << 8) : 0;
    return {"zobl.fnt", file.data() + 7, 16, length / 16};
}

Font font8x8() { return {"8x8", romFont8x8(), 8, kRomFont8x8Glyphs}; }
Font font8x14() { return {"8x14", romFont8x14(), 14, kRomFont8x14Glyphs}; }

// Both first and last are included.
bool rowsBlank(const Font& f, int code, int first, int last) {
    for (int r = first; r <= last; ++r)
        if (f.glyphs[f.rows * code + r] != 0) return false;
    return true;
}
bool blank(const Font& f, int code) { return rowsBlank(f, code, 0, f.rows - 1); }

// A blank glyph gives -1, which equals no row, so a missing letter fails the line checks too.
int topRow(const Font& f, int code) {
    for (int r = 0; r < f.rows; ++r)
        if (f.glyphs[f.rows * code + r]) return r;
    return -1;
}
int bottomRow(const Font& f, int code) {
    for (int r = f.rows - 1; r >= 0; --r)
        if (f.glyphs[f.rows * code + r]) return r;
    return -1;
}

const std::string kPanelCharacters = "%0123456789:";

TEST(Glyphs, PanelCharactersAreDrawnAndTheSpaceIsBlankInAllThreeFonts) {
    // The seven header bytes and 59 glyphs of 16 rows, just enough to reach ':' with code 58. The
    // assertion stops the test before it reads past the data of a shorter file.
    ASSERT_GE(zoblFile().size(), 7u + 944u);
    for (const Font& f : {font8x8(), font8x14(), zoblFont()}) {
        ASSERT_GT(f.count, ':') << f.name;
        EXPECT_TRUE(blank(f, ' ')) << f.name;
        for (char c : kPanelCharacters) EXPECT_FALSE(blank(f, c)) << f.name << " '" << c << "'";
    }
}

TEST(Glyphs, EveryCodeOfTheRomSetsIsDrawnButTheBlankOnes) {
    const Font f14 = font8x14();
    for (int c = 0; c < f14.count; ++c) {
        bool shouldBeBlank = c == 0 || c == 32 || c == 255;
        EXPECT_EQ(blank(f14, c), shouldBeBlank) << "8x14 code " << c;
    }
    const Font f8 = font8x8();
    for (int c = 0; c < f8.count; ++c) {
        bool shouldBeBlank = c == 0 || c == 32;
        EXPECT_EQ(blank(f8, c), shouldBeBlank) << "8x8 code " << c;
    }
}

TEST(Glyphs, FontFileDrawsAllPrintableAscii) {
    const Font f = zoblFont();
    // Code 126 is the last one read, so 127 glyphs or 2032 bytes are needed here, well over the
    // 944 the layout test accepts.
    ASSERT_GE(f.count, 127);
    for (int c = 0; c < 32; ++c) EXPECT_TRUE(blank(f, c)) << c;
    for (int c = 33; c <= 126; ++c) EXPECT_FALSE(blank(f, c)) << c;
}

// Rows 13 to 15 must be empty, or parts of an old character would be left standing after a wipe.
// The digits end on row 12, the baseline given for this font below, so there is no row to spare.
TEST(Glyphs, PanelCharactersOfTheFontFileStayAboveTheWipedRows) {
    const Font f = zoblFont();
    for (char c : kPanelCharacters + " ") EXPECT_TRUE(rowsBlank(f, c, 13, 15)) << "'" << c << "'";
}

TEST(Glyphs, LargeLetteringRowsHoldEvery8x14GlyphButThoseThatFillTheCell) {
    // The large lettering paints only rows 1..12. The inverse bullets, shading,
    // box drawing and integral halves run through the whole cell to join up.
    auto fillsCell = [](int c) { return c == 8 || c == 10 || (c >= 176 && c <= 223) || c == 244 || c == 245; };
    // The cell has rows 0 to 13, so 0 and 13 are the two that the lettering does not paint; a dot
    // in either would be lost.
    const Font f = font8x14();
    for (int c = 0; c < f.count; ++c) {
        if (fillsCell(c)) continue;
        EXPECT_TRUE(rowsBlank(f, c, 0, 0)) << c;
        EXPECT_TRUE(rowsBlank(f, c, 13, 13)) << c;
    }
}

// Rows are counted from 0 at the top of the cell, so a larger number lies lower.
struct LetterLines {
    Font font;
    int capTop, baseline;   // capitals and digits
    int smallTop;           // a c e m n o r s u v w x z
    int descenderBottom;    // g p q y
};

TEST(Glyphs, LettersOfEachFontShareTheirLines) {
    const LetterLines fonts[] = {
        {font8x8(), 0, 6, 2, 7},
        {font8x14(), 2, 10, 5, 12},
        {zoblFont(), 2, 12, 6, 14},
    };
    for (const LetterLines& l : fonts) {
        const Font& f = l.font;
        for (int c = 'A'; c <= 'Z'; ++c) {
            EXPECT_EQ(topRow(f, c), l.capTop) << f.name << " '" << char(c) << "'";
            // The tail of Q may hang below the baseline, so Q is only held to reach it, after the
            // loop.
            if (c != 'Q') {
                EXPECT_EQ(bottomRow(f, c), l.baseline) << f.name << " '" << char(c) << "'";
            }
        }
        EXPECT_GE(bottomRow(f, 'Q'), l.baseline) << f.name;
        for (int c = '0'; c <= '9'; ++c) {
            EXPECT_EQ(topRow(f, c), l.capTop) << f.name << " '" << char(c) << "'";
            EXPECT_EQ(bottomRow(f, c), l.baseline) << f.name << " '" << char(c) << "'";
        }
        for (char c : std::string("acemnorsuvwxz")) {
            EXPECT_EQ(topRow(f, c), l.smallTop) << f.name << " '" << c << "'";
            EXPECT_EQ(bottomRow(f, c), l.baseline) << f.name << " '" << c << "'";
        }
        for (char c : std::string("bdhkl")) {
            EXPECT_EQ(topRow(f, c), l.capTop) << f.name << " '" << c << "'";
            EXPECT_EQ(bottomRow(f, c), l.baseline) << f.name << " '" << c << "'";
        }
        // Only the lower end of these four is fixed. The letters f, i, j and t are in none of the
        // lists and may have heights of their own.
        for (char c : std::string("gpqy")) EXPECT_EQ(bottomRow(f, c), l.descenderBottom) << f.name << " '" << c << "'";
    }
}

TEST(Glyphs, FontFileHasTheMemoryImageLayout) {
    const auto& file = zoblFile();
    ASSERT_GE(file.size(), 8u);
    EXPECT_EQ(file[0], 0xFD);
    int length = file[5] | (file[6] << 8);
    EXPECT_EQ(length % 16, 0);
    // From 59 glyphs, up to ':', to the 256 that one byte can name, at 16 bytes each.
    EXPECT_GE(length, 944);
    EXPECT_LE(length, 4096);
    ASSERT_EQ(file.size(), 7u + length + 1u) << "header, data and one end byte";
    EXPECT_EQ(file.back(), 0x1A);
}

// The copy in the build folder must equal the font in the source tree byte for byte, so a changed
// font fails here until the copy is renewed.
TEST(Glyphs, EveryExecutableFindsTheCommittedFontBesideIt) {
    EXPECT_EQ(readFile(ZORBELKAN_BINARY_DIR "/zobl.fnt"), zoblFile());
}

// The reader of the art guards the build, so its complaints must be right.
TEST(GlyphArt, ReadsBlocksAndNamesEveryFault) {
    struct Case {
        const char* art;
        GlyphArtProblem problem;
        int line;
    };
    const Case cases[] = {
        {"0x41 'A'\n#.......\n.......#\n0x42 'B'\n########\n........\n", GlyphArtProblem::none, 0},
        {"// comment\n\n0x41 x\n#.......\n\n.......#\n0x42\n########\n........", GlyphArtProblem::none, 0},
        {"0x41 'A'\n#......\n.......#\n0x42 'B'\n########\n........\n", GlyphArtProblem::rowNotEightCells, 2},
        {"0x41 'A'\n#.......\n.......#\n0x42 'B'\n####o###\n........\n", GlyphArtProblem::rowNotEightCells, 5},
        {"0x41 'A'\n#.......\n0x42 'B'\n########\n........\n", GlyphArtProblem::wrongRowCount, 1},
        {"0x41 'A'\n#.......\n.......#\n0x42 'B'\n########\n........\n........\n", GlyphArtProblem::wrongRowCount, 4},
        {"0x41 'A'\n#.......\n.......#\n0x42 'B'\n########\n", GlyphArtProblem::wrongRowCount, 4},
        {"0x41 'A'\n#.......\n.......#\n0x43 'C'\n########\n........\n", GlyphArtProblem::codeOutOfOrder, 4},
        {"#.......\n0x41 'A'\n#.......\n.......#\n", GlyphArtProblem::rowBeforeHeader, 1},
        {"0x 'A'\n#.......\n.......#\n", GlyphArtProblem::badHeader, 1},
        {"0x41 'A'\n#.......\n.......#\n0x42 'B'\n########\n........\n0x43 'C'\n", GlyphArtProblem::tooManyGlyphs, 7},
        {"0x41 'A'\n#.......\n.......#\n", GlyphArtProblem::wrongGlyphCount, 3},
    };
    for (const Case& c : cases) {
        auto art = parseGlyphArt<2, 2>(c.art, 0x41);
        EXPECT_EQ(art.problem, c.problem) << c.art;
        EXPECT_EQ(art.problemLine, c.line) << c.art;
    }
    // Read at compile time, so a reader that no longer works in a constant expression stops the
    // build. The leftmost cell is the highest bit: "#......." is 0x80 and ".......#" is 0x01. The
    // rows of the second glyph follow directly, from byte 2.
    constexpr auto good = parseGlyphArt<2, 2>("0x41 'A'\n#.......\n.......#\n0x42 'B'\n########\n........\n", 0x41);
    static_assert(good.bytes[0] == 0x80 && good.bytes[1] == 0x01 && good.bytes[2] == 0xFF && good.bytes[3] == 0);
}

}  // namespace
