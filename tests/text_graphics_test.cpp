/*
 * Checks the graphics-mode text routines pixel by pixel. Each fixture test starts from a fresh
 * screen and a blank 16-row font, draws only the glyph rows it needs, paints a string and reads
 * the result back. The pen variables are passed to the drawing calls and changed by them, so a
 * test that draws again must set them first. Many tests end with a pixel count over a whole area,
 * which catches stray pixels that the single checks would miss.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/rom_fonts.h"
#include "platform/screen.h"
#include "text/graphics_text.h"

namespace {

class GraphicsTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counts over the whole screen rely on every pixel being 0 after this.
        selectGraphicsMode();
        font.fill(0);
    }
    // A made-up 8 x 16 font: every glyph is blank unless a test draws one.
    std::array<uint8_t, 256 * 16> font{};
    // A glyph takes 16 bytes, so row 3 of 'A' (65) is byte 65 * 16 + 3 = 1043. Nothing checks the
    // range: code must be 0 to 255 and row 0 to 15. Bit 7 is the leftmost pixel.
    void setGlyphRow(int code, int row, uint8_t bits) { font[code * 16 + row] = bits; }
};

// Both corners belong to the box, so 100,100 to 131,115 covers 32 x 16 pixels.
int pixelsNotOf(int x1, int y1, int x2, int y2, int c) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += pixelAt(x, y) != c;
    return n;
}

TEST(DoubleBits, EveryBitBecomesTwo) {
    struct Case {
        uint16_t v, doubled;
    };
    // 0x81 has only its outer bits set, and each becomes a pair: 11 at both ends, 0xC003. Bits
    // above the low byte are dropped, so 0x1FF doubles like 0xFF and 0xFF00 gives 0.
    const Case cases[] = {{0, 0},          {0xFF, 0xFFFF}, {0x1FF, 0xFFFF}, {0x81, 0xC003}, {0x3C, 0x0FF0},
                          {0x80, 0xC000},  {0x01, 0x0003}, {0xAA, 0xCCCC},  {0x55, 0x3333}, {0xFF00, 0}};
    for (const Case& c : cases) EXPECT_EQ(doubleBits(c.v), c.doubled) << std::hex << c.v;
}

TEST_F(GraphicsTextTest, PenMovesOnByTheStepForEveryCharacter) {
    struct Case {
        std::string text;
        int16_t x, y, dx, dy;
        int16_t endX, endY;
    };
    // Six characters at step 8 take x from 30 to 78; two at step 10,3 go from 5,5 to 25,11. The
    // control codes need the explicit length 3, as the string would otherwise end at its first
    // zero byte.
    const Case cases[] = {
        {"Timer ", 30, 295, 8, 0, 78, 295}, {"", 30, 295, 8, 0, 30, 295},  {"abc", 10, 20, 7, 0, 31, 20},
        {"12", 5, 5, 10, 3, 25, 11},        {std::string("\0\n\r", 3), 0, 0, 9, 0, 27, 0},
    };
    for (const Case& c : cases) {
        for (int which = 0; which < 3; ++which) {
            // Fresh copies for each font, because the call before has moved the pen.
            int16_t x = c.x, y = c.y;
            if (which == 0) drawText8x8(c.text, x, y, c.dx, c.dy, 15);
            if (which == 1) drawText8x14(c.text, x, y, c.dx, c.dy, 15);
            if (which == 2) drawTextFont16(font.data(), c.text, x, y, c.dx, c.dy, 15);
            EXPECT_EQ(x, c.endX) << c.text << " font " << which;
            EXPECT_EQ(y, c.endY) << c.text << " font " << which;
        }
    }
}

TEST_F(GraphicsTextTest, GlyphBitsLandAtAnyColumn) {
    setGlyphRow('A', 0, 0x80);
    setGlyphRow('A', 3, 0x01);
    setGlyphRow('A', 15, 0xC3);
    int16_t x = 13, y = 40;
    drawTextFont16(font.data(), "A", x, y, 8, 0, 4);
    EXPECT_EQ(pixelAt(13, 40), 4);   // bit 7 of row 0 at column 13
    EXPECT_EQ(pixelAt(14, 40), 0);
    EXPECT_EQ(pixelAt(20, 43), 4);   // bit 0 of row 3 at column 20
    EXPECT_EQ(pixelAt(21, 43), 0);
    // 0xC3 is 11000011, so columns 13, 14, 19 and 20 are lit and the four between them stay black.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(pixelAt(13 + k, 55), (0xC3 >> (7 - k)) & 1 ? 4 : 0) << k;
    EXPECT_EQ(pixelsNotOf(0, 56, 639, 349, 0), 0);  // nothing below row 15
}

TEST_F(GraphicsTextTest, EveryByteIsAGlyphAndTheGlyphOfCodeCIsAtSixteenC) {
    setGlyphRow(0, 0, 0xFF);
    setGlyphRow(10, 1, 0xFF);
    setGlyphRow(13, 2, 0xFF);
    setGlyphRow(255, 3, 0xFF);
    int16_t x = 100, y = 100;
    // Zero, line feed and carriage return are drawn as glyphs and not obeyed. Each code has a
    // different row filled, so a glyph taken from the wrong place shows up on the wrong line.
    drawTextFont16(font.data(), std::string("\0\n\r\xFF", 4), x, y, 8, 0, 9);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(pixelAt(100 + k, 100), 9);
        EXPECT_EQ(pixelAt(108 + k, 101), 9);
        EXPECT_EQ(pixelAt(116 + k, 102), 9);
        EXPECT_EQ(pixelAt(124 + k, 103), 9);
    }
    // Four glyphs with one full row of 8 pixels each make 32.
    EXPECT_EQ(pixelsNotOf(100, 100, 131, 115, 0), 32);
}

TEST_F(GraphicsTextTest, TextIsTransparentOverAFilledBox) {
    fillBox(50, 50, 120, 80, 7);
    // The exclusive or gives each row its own pattern, from 0x5A in row 0 to 0x55 in row 15, so
    // swapped rows are noticed.
    for (int row = 0; row < 16; ++row) setGlyphRow('8', row, static_cast<uint8_t>(0x5A ^ row));
    int16_t x = 53, y = 55;
    drawTextFont16(font.data(), "88", x, y, 10, 0, 4);
    int strokes = 0;
    for (int ch = 0; ch < 2; ++ch)
        for (int row = 0; row < 16; ++row)
            for (int k = 0; k < 10; ++k) {
                // The step is 10 but a glyph is 8 wide, so columns 8 and 9 are a gap that must
                // keep the box colour.
                bool set = k < 8 && ((0x5A ^ row) >> (7 - k)) & 1;
                EXPECT_EQ(pixelAt(53 + 10 * ch + k, 55 + row), set ? 4 : 7) << ch << " " << row << " " << k;
                strokes += set;
            }
    EXPECT_EQ(pixelsNotOf(50, 50, 120, 80, 7), strokes);
    // Drawn again in the background colour, the text is gone.
    x = 53;
    // Only x is set back: with a vertical step of 0, y is still 55.
    drawTextFont16(font.data(), "88", x, y, 10, 0, 7);
    EXPECT_EQ(pixelsNotOf(50, 50, 120, 80, 7), 0);
}

TEST_F(GraphicsTextTest, OnlyTheLowFourBitsOfTheColourCount) {
    setGlyphRow('x', 0, 0x80);
    int16_t x = 0, y = 0;
    // 0x1C keeps its low four bits, 0xC, which is 12.
    drawTextFont16(font.data(), "x", x, y, 8, 0, 0x1C);
    EXPECT_EQ(pixelAt(0, 0), 12);
}

TEST_F(GraphicsTextTest, TextOffTheScreenIsClipped) {
    for (int row = 0; row < 16; ++row) setGlyphRow('#', row, 0xFF);
    int16_t x = 636, y = 340;
    // The first glyph shows only its left 4 columns and top 10 rows, and the second lies wholly
    // off the screen, yet the pen moves the full 16 to 652.
    drawTextFont16(font.data(), "##", x, y, 8, 0, 5);
    EXPECT_EQ(x, 652);
    EXPECT_EQ(pixelAt(639, 349), 5);
    EXPECT_EQ(pixelAt(636, 340), 5);
    EXPECT_EQ(pixelAt(635, 340), 0);
    x = -4;
    y = -8;
    // Four columns and eight rows are cut off, leaving the glyph's lower right part at 0,0 to 3,7.
    drawTextFont16(font.data(), "#", x, y, 8, 0, 6);
    EXPECT_EQ(pixelAt(0, 0), 6);
    EXPECT_EQ(pixelAt(3, 7), 6);
    EXPECT_EQ(pixelAt(4, 0), 0);
    EXPECT_EQ(pixelAt(0, 8), 0);
}

// The ROM sets: rows come from the right glyph, the 8 x 8 set stops at code 127.
TEST_F(GraphicsTextTest, RomFontsPaintTheirOwnGlyphRows) {
    struct Case {
        bool tall;
        unsigned char code;
    };
    for (Case c : {Case{false, 'A'}, Case{false, '%'}, Case{false, 127}, Case{true, 'A'}, Case{true, 0xDB},
                   Case{true, 'g'}}) {
        selectGraphicsMode();
        const int rows = c.tall ? 14 : 8;
        // A glyph has as many bytes as rows, so 'A' starts at 65 * 14 = 910 in the tall set and at
        // 65 * 8 = 520 in the other.
        const uint8_t* glyph = (c.tall ? romFont8x14() : romFont8x8()) + c.code * rows;
        int16_t x = 21, y = 30;
        std::string text(1, static_cast<char>(c.code));
        if (c.tall) drawText8x14(text, x, y, 8, 0, 14);
        else drawText8x8(text, x, y, 8, 0, 14);
        int expected = 0;
        for (int row = 0; row < rows; ++row)
            for (int k = 0; k < 8; ++k) {
                bool set = (glyph[row] >> (7 - k)) & 1;
                EXPECT_EQ(pixelAt(21 + k, 30 + row), set ? 14 : 0);
                expected += set;
            }
        // As many lit pixels on the whole screen as in the glyph means none fell outside it.
        EXPECT_EQ(pixelsNotOf(0, 0, 639, 349, 0), expected) << int(c.code);
    }
}

TEST_F(GraphicsTextTest, EightByFourteenTextReadsTheSetWhereTheStartUpFoundIt) {
    std::array<uint8_t, 256 * 14> set{};
    set['Q' * 14 + 0] = 0x80;
    set['Q' * 14 + 13] = 0x01;
    keepRomFont14Location(set.data());
    int16_t x = 40, y = 20;
    drawText8x14("Q", x, y, 8, 0, 3);
    // The set's location outlives this test but the local array does not, so the ROM font is put
    // back straight after the drawing, before any check.
    keepRomFont14Location(romFont8x14());
    EXPECT_EQ(pixelAt(40, 20), 3);
    EXPECT_EQ(pixelAt(47, 33), 3);
    EXPECT_EQ(pixelsNotOf(0, 0, 639, 349, 0), 2);
}

TEST_F(GraphicsTextTest, EightByEightCodesAbove127ShowNothing) {
    std::string high;
    for (int code = 128; code < 256; ++code) high += static_cast<char>(code);
    int16_t x = 0, y = 0;
    // The 128 characters still move the pen, by 128 * 4 = 512 and 128 * 2 = 256, though none
    // leaves a pixel.
    drawText8x8(high, x, y, 4, 2, 15);
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 256);
    EXPECT_EQ(pixelsNotOf(0, 0, 639, 349, 0), 0);
}

}  // namespace
