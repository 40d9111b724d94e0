/*
 * Checks the enlarged text styles pixel by pixel against glyphs the tests make up themselves. The
 * fixture points the two global font locations at its own blank arrays, a test sets a few glyph
 * rows, draws, and then reads the screen back. The digit style takes its glyphs from the 16-row
 * image and the other styles from the 14-row set, so tests that run through several styles fill
 * both. Drawing moves the pen variables passed in, so they must be set again before a second
 * drawing at the same place. Selecting graphics mode again gives a black screen between cases.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "draw/lettering.h"
#include "platform/screen.h"
#include "text/fonts.h"

namespace {

// Points the lettering at made-up fonts: an 8 x 14 set and an 8 x 16 image,
// blank unless a test draws a glyph.
class LetteringTest : public ::testing::Test {
protected:
    // The font locations are globals shared with other tests, so the old pointers are saved before
    // they are replaced. TearDown has to put them back, since the arrays they point to here end
    // with the fixture.
    void SetUp() override {
        selectGraphicsMode();
        savedRom14 = romFont14Location;
        savedImage = fontImageLocation;
        romFont14Location = rom14.data();
        fontImageLocation = image.data();
    }
    void TearDown() override {
        romFont14Location = savedRom14;
        fontImageLocation = savedImage;
    }
    // Glyphs lie one after another, 14 bytes each, so row 5 of 'A' (65) is byte 65 x 14 + 5 = 915.
    // A row of 14 or more lands in the next glyph: row 15 of 'A' is row 1 of 'B'.
    void setRow14(int code, int row, uint8_t bits) { rom14[code * 14 + row] = bits; }
    void setRow16(int code, int row, uint8_t bits) { image[code * 16 + row] = bits; }

    std::array<uint8_t, 256 * 14> rom14{};
    std::array<uint8_t, kFontBufferBytes> image{};
    const uint8_t* savedRom14 = nullptr;
    const uint8_t* savedImage = nullptr;
};

// Both corners are included. On a black screen, asking for colour 0 gives the number of painted
// pixels; a result of 0 means the rectangle is all of colour c.
int pixelsNotOf(int x1, int y1, int x2, int y2, int c) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += pixelAt(x, y) != c;
    return n;
}

using LetteringFn = void (*)(std::string_view, int16_t&, int16_t&, int16_t, int16_t, int16_t);
// Block text with its shadow in the face colour, to compare with the others.
void drawBlockTextInOneColour(std::string_view t, int16_t& x, int16_t& y, int16_t dx, int16_t dy, int16_t color) {
    // The other styles take one colour. Passing it twice gives block text the same signature, so
    // it fits the table below, but shadow and face can no longer be told apart.
    drawBlockText(t, x, y, dx, dy, color, color);
}

struct Operation {
    const char* name;
    LetteringFn draw;
};
const Operation kOperations[] = {{"wide", drawWideText},
                                 {"tall wide", drawTallWideText},
                                 {"slanted", drawSlantedText},
                                 {"digits", drawTallWideDigits},
                                 {"block", drawBlockTextInOneColour}};

TEST_F(LetteringTest, PenMovesOnByTheStepAndAnEmptyTextPaintsNothing) {
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        // Runs to 16 for the image; row % 14 keeps the other font inside its glyph by writing rows
        // 0 and 1 a second time.
        for (int row = 0; row < 16; ++row) {
            setRow14('W', row % 14, 0xFF);
            setRow16('W', row, 0xFF);
        }
        selectGraphicsMode();
        int16_t x = 300, y = 100;
        op.draw("", x, y, 22, 0, 15);
        EXPECT_EQ(x, 300);
        EXPECT_EQ(y, 100);
        EXPECT_EQ(pixelsNotOf(0, 0, 639, 349, 0), 0);
        // The pen moves by the given step for each character, whatever the glyph's width: 300 + 3
        // x 22 = 366. The next call goes on from there with a negative step, 366 - 2 x 16 = 334,
        // and down 2 x 5 rows to 110.
        op.draw("WWW", x, y, 22, 0, 15);
        EXPECT_EQ(x, 366);
        EXPECT_EQ(y, 100);
        op.draw("WW", x, y, -16, 5, 15);
        EXPECT_EQ(x, 334);
        EXPECT_EQ(y, 110);
    }
}

TEST_F(LetteringTest, WideRunsAreFifteenPixelsAndDigitRunsSixteen) {
    struct Case {
        const char* what;
        LetteringFn draw;
        int glyphRow;
        // A style of single height names the same line twice, which the pixel total below allows
        // for.
        std::array<int, 2> lines;  // rows of the cell the glyph row lands on
        int length;
    };
    const Case cases[] = {
        {"wide row 1", drawWideText, 1, {1, 1}, 15},         {"wide row 12", drawWideText, 12, {12, 12}, 15},
        {"tall wide row 1", drawTallWideText, 1, {2, 3}, 15}, {"tall wide row 12", drawTallWideText, 12, {24, 25}, 15},
        {"digits row 0", drawTallWideDigits, 0, {0, 1}, 16},  {"digits row 7", drawTallWideDigits, 7, {14, 15}, 16},
        {"digits row 15", drawTallWideDigits, 15, {30, 31}, 16},
    };
    const int x = 100, y = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wipes the row set by the previous case, which would otherwise be drawn as well.
        rom14.fill(0);
        image.fill(0);
        setRow14('A', c.glyphRow, 0x81);
        setRow16('A', c.glyphRow, 0x81);
        selectGraphicsMode();
        int16_t px = x, py = y;
        c.draw("A", px, py, 16, 0, 12);
        for (int line : c.lines)
            for (int k = -1; k <= 16; ++k) {
                // 0x81 sets the outermost bits. Bit 7 doubles to pixels 0 and 1 and bit 0 to 14
                // and 15, but a run of 15 pixels loses the last one.
                bool painted = k == 0 || k == 1 || k == 14 || (k == 15 && c.length == 16);
                EXPECT_EQ(pixelAt(x + k, y + line), painted ? 12 : 0) << "pixel " << k << " of line " << line;
            }
        // Nothing else may be painted. Digits give 4 pixels on two lines, 8 in all; the others
        // give 3 on one line or 6 on two.
        EXPECT_EQ(pixelsNotOf(0, 0, 639, 349, 0), c.length == 16 ? 8 : 3 * (c.lines[0] == c.lines[1] ? 1 : 2));
    }
}

TEST_F(LetteringTest, WideTextOfRow0x81AtX100) {
    setRow14('I', 5, 0x81);
    int16_t x = 100, y = 200;
    drawWideText("I", x, y, 16, 0, 14);
    EXPECT_EQ(pixelAt(100, 205), 14);
    EXPECT_EQ(pixelAt(101, 205), 14);
    EXPECT_EQ(pixelAt(114, 205), 14);
    EXPECT_EQ(pixelAt(115, 205), 0);
    EXPECT_EQ(pixelAt(102, 205), 0);
}

TEST_F(LetteringTest, RowsZeroAndThirteenOfTheRomGlyphAreNeverPainted) {
    struct Case {
        const char* what;
        LetteringFn draw;
        int firstLine, lastLine;  // cell rows that may be painted
    };
    // The limits follow from glyph rows 1..12. Doubled rows run from 2 to 2 x 12 + 1 = 25. Block
    // rows are three high, so the last face covers 36..38 and its shadow adds 39 and 40.
    const Case cases[] = {{"wide", drawWideText, 1, 12},
                          {"tall wide", drawTallWideText, 2, 25},
                          {"slanted", drawSlantedText, 2, 25},
                          {"block", drawBlockTextInOneColour, 3, 40}};
    for (int row = 0; row < 14; ++row) setRow14('#', row, 0xFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        selectGraphicsMode();
        int16_t x = 200, y = 100;
        c.draw("#", x, y, 24, 0, 4);
        for (int line = -5; line <= 50; ++line) {
            bool inside = line >= c.firstLine && line <= c.lastLine;
            // Columns 170..240 leave room for the slanted style, which reaches left of the pen, to
            // x = 188 in its last row.
            EXPECT_EQ(pixelsNotOf(170, 100 + line, 240, 100 + line, 0) > 0, inside) << "line " << line;
        }
    }
}

TEST_F(LetteringTest, SlantedRowsLeanOnePixelPerRow) {
    for (int row = 1; row <= 12; ++row) setRow14('/', row, 0xFF);
    int16_t x = 300, y = 100;
    drawSlantedText("/", x, y, 16, 0, 10);
    for (int r = 1; r <= 12; ++r)
        for (int line : {2 * r, 2 * r + 1}) {
            EXPECT_EQ(pixelAt(300 - r - 1, 100 + line), 0) << r;
            EXPECT_EQ(pixelAt(300 - r, 100 + line), 10) << r;
            EXPECT_EQ(pixelAt(300 - r + 14, 100 + line), 10) << r;
            EXPECT_EQ(pixelAt(300 - r + 15, 100 + line), 0) << r;
        }
    // Row 12 runs from x - 12 to x + 2.
    EXPECT_EQ(pixelsNotOf(288, 124, 302, 125, 10), 0);
    EXPECT_EQ(pixelAt(303, 124), 0);
    EXPECT_EQ(pixelAt(287, 125), 0);
}

TEST_F(LetteringTest, BlockTextShadowShowsOnlyUnderTheLowestPixelOfAStroke) {
    // A vertical stroke of two pixels in rows 4 and 5, bit 5 (third from the left).
    setRow14('|', 4, 0x20);
    setRow14('|', 5, 0x20);
    int16_t x = 100, y = 60;
    drawBlockText("|", x, y, 24, 0, 14, 6);
    const int left = 100 + 3 * 2;
    for (int line = 0; line <= 45; ++line) {
        int expected = line >= 12 && line <= 17 ? 14 : line == 18 || line == 19 ? 6 : 0;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(pixelAt(left + k, 60 + line), expected) << "line " << line;
    }
    EXPECT_EQ(pixelsNotOf(0, 0, 639, 349, 0), 3 * 8);
}

TEST_F(LetteringTest, BlockTextSquaresFollowTheBits) {
    setRow14('-', 1, 0x81);
    int16_t x = 10, y = 10;
    drawBlockText("-", x, y, 24, 0, 15, 8);
    // Bit 7 at x .. x + 2, bit 0 at x + 21 .. x + 23; face rows y + 3 .. y + 5, shadow y + 6 .. y + 7.
    for (int k : {0, 1, 2, 21, 22, 23}) {
        EXPECT_EQ(pixelAt(10 + k, 13), 15) << k;
        EXPECT_EQ(pixelAt(10 + k, 15), 15) << k;
        EXPECT_EQ(pixelAt(10 + k, 16), 8) << k;
        EXPECT_EQ(pixelAt(10 + k, 17), 8) << k;
        EXPECT_EQ(pixelAt(10 + k, 18), 0) << k;
    }
    EXPECT_EQ(pixelAt(13, 13), 0);
    EXPECT_EQ(pixelAt(30, 13), 0);
    // Two set bits, each 3 pixels wide and 5 lines high with its shadow, make 2 x 15 pixels.
    EXPECT_EQ(pixelsNotOf(0, 0, 639, 349, 0), 2 * 15);
}

TEST_F(LetteringTest, LetteringIsTransparent) {
    for (int row = 0; row < 16; ++row) {
        // Mixing in the row number makes the rows differ, with gaps as well as strokes. A style
        // that filled its cell background would then change pixels it should leave.
        setRow14('x', row % 14, static_cast<uint8_t>(0x5A ^ row));
        setRow16('x', row, static_cast<uint8_t>(0xA5 ^ row));
    }
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        selectGraphicsMode();
        fillBox(50, 50, 200, 120, 7);
        int16_t x = 80, y = 60;
        op.draw("x", x, y, 24, 0, 7);
        EXPECT_EQ(pixelsNotOf(50, 50, 200, 120, 7), 0) << "drawn in the background colour, nothing shows";
        // Over the box exactly the strokes it paints on black change, all to the text colour.
        x = 80;
        // The call before moved x on by 24, hence the reset; y needs none because its step is 0.
        op.draw("x", x, y, 24, 0, 1);
        const int overBox = pixelsNotOf(50, 50, 200, 120, 7);
        // The box is 151 x 71 pixels, so taking away those that are not colour 1 leaves the number
        // that are. It must equal the number of changed pixels, or some changed to another colour.
        const int ofTextColour = 151 * 71 - pixelsNotOf(50, 50, 200, 120, 1);
        selectGraphicsMode();
        x = 80;
        op.draw("x", x, y, 24, 0, 1);
        const int onBlack = pixelsNotOf(50, 50, 200, 120, 0);
        // Without this, a style that painted nothing would pass, as the counts compared below
        // would all be 0.
        EXPECT_GT(onBlack, 0);
        EXPECT_EQ(overBox, onBlack);
        EXPECT_EQ(ofTextColour, overBox);
    }
}

}  // namespace
