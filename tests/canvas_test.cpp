/*
 * Draws on the shared 640 by 350 canvas and reads the pixels back, checking that shapes include
 * both corners, stay inside the edges and touch nothing beside them. Most tests go through the
 * public drawing calls, while the span tests hand raw pixel pointers to the fill routines. The
 * glyph test compares eight-pixel painting with the same glyph written row by row. Pixels hold
 * attributes from 0 to 15, which the palette turns into colours separately.
 */
#include <gtest/gtest.h>

#include "platform/screen.h"

namespace {

// The canvas outlives each test, so selecting the mode again provides the black screen that the
// checks for 0 rely on.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override { selectGraphicsMode(); }
};

TEST_F(CanvasTest, LinesIncludeBothCornersInAnyDirection) {
    // Drawn from right to left: x 3 to 10 makes eight pixels, and the neighbours at 2 and 11 stay
    // black.
    drawLine(10, 5, 3, 5, 4);
    EXPECT_EQ(pixelAt(3, 5), 4);
    EXPECT_EQ(pixelAt(10, 5), 4);
    EXPECT_EQ(pixelAt(2, 5), 0);
    EXPECT_EQ(pixelAt(11, 5), 0);
    drawLine(20, 30, 20, 20, 9);
    for (int y = 20; y <= 30; ++y) EXPECT_EQ(pixelAt(20, y), 9) << y;
    drawLine(0, 0, 5, 5, 2);
    for (int k = 0; k <= 5; ++k) EXPECT_EQ(pixelAt(k, k), 2) << k;
}

TEST_F(CanvasTest, EverythingIsClippedAtTheEdges) {
    // This is a copy of the whole canvas, not a reference, so later drawing cannot change it.
    const auto before = theCanvas().pixels;
    drawLine(-100, -5, 900, -5, 15);
    fillBox(-50, 400, 700, 500, 15);
    drawBoxOutline(700, 10, 800, 20, 15);
    // Without a check on x, this would land on the first pixel of row 1, since rows follow each
    // other in memory.
    setPixel(640, 0, 15);
    setPixel(0, 350, 15);
    setPixel(-1, -1, 15);
    EXPECT_EQ(theCanvas().pixels, before);

    // Only x 630 to 639 and y 340 to 349 are on the screen; the visible part must still be filled.
    fillBox(630, 340, 700, 400, 3);
    EXPECT_EQ(pixelAt(639, 349), 3);
    EXPECT_EQ(pixelAt(630, 340), 3);
    EXPECT_EQ(pixelAt(629, 340), 0);
    drawLine(-10, 100, 10, 100, 5);
    EXPECT_EQ(pixelAt(0, 100), 5);
    EXPECT_EQ(pixelAt(10, 100), 5);
}

TEST_F(CanvasTest, BoxOutlineAndFilledBoxCoverTheirCorners) {
    fillBox(50, 60, 40, 55, 6);  // corners in either order
    for (int y = 55; y <= 60; ++y)
        for (int x = 40; x <= 50; ++x) ASSERT_EQ(pixelAt(x, y), 6);
    EXPECT_EQ(pixelAt(39, 55), 0);
    EXPECT_EQ(pixelAt(51, 60), 0);
    // The outline's four corners are set while its inside stays black.
    drawBoxOutline(100, 100, 104, 103, 7);
    EXPECT_EQ(pixelAt(100, 100), 7);
    EXPECT_EQ(pixelAt(104, 103), 7);
    EXPECT_EQ(pixelAt(104, 100), 7);
    EXPECT_EQ(pixelAt(100, 103), 7);
    EXPECT_EQ(pixelAt(102, 101), 0);
}

TEST_F(CanvasTest, SavedRectanglePutsBackExactly) {
    // Scatters all 16 attributes over the screen; i = 7, for example, puts 7 at (259, 77), inside
    // the saved area.
    for (int i = 0; i < 200; ++i) setPixel((i * 37) % 640, (i * 11) % 350, i % 16);
    SavedRect saved = saveRect(225, 75, 435, 193);
    // Corners are included: 435 - 225 + 1 = 211 and 193 - 75 + 1 = 119.
    EXPECT_EQ(saved.width, 211);
    EXPECT_EQ(saved.height, 119);
    const auto before = theCanvas().pixels;
    // The fill is larger than the saved area, so every pixel checked below has to come from the
    // restore.
    fillBox(200, 60, 450, 210, 14);
    restoreRect(saved, 225, 75);
    for (int y = 75; y <= 193; ++y)
        for (int x = 225; x <= 435; ++x) ASSERT_EQ(pixelAt(x, y), before[y * 640 + x]);
}

TEST_F(CanvasTest, RectangleHangingOffScreenIsSavedAndPutBackWithoutOverrun) {
    fillBox(600, 300, 639, 349, 5);
    SavedRect saved = saveRect(600, 300, 700, 400);
    // The width stays the requested 101, although only 40 of those columns are on the screen.
    EXPECT_EQ(saved.width, 101);
    clearScreen();
    restoreRect(saved, 600, 300);
    EXPECT_EQ(pixelAt(639, 349), 5);
    EXPECT_EQ(pixelAt(600, 300), 5);
    fillBox(0, 0, 639, 349, 9);
    // Saved pixel (39, 39) lands at (29, 29) and is the last one on this diagonal that came from
    // the screen; (40, 40) would lie at x 640.
    restoreRect(saved, -10, -10);  // off the top left: only the visible part lands
    EXPECT_EQ(pixelAt(0, 0), 5);
    EXPECT_EQ(pixelAt(29, 29), 5);
    EXPECT_EQ(pixelAt(30, 30), 9);  // came from off the screen: nothing was saved there
    EXPECT_EQ(pixelAt(49, 49), 9);
}

TEST_F(CanvasTest, PaletteMapsAttributesToEgaColours) {
    struct Case { int ega; uint32_t rgb; };
    // The low three bits of an EGA colour add 0xAA to blue, green and red, the high three add
    // 0x55. Colour 20 is 16 + 4: weak green and strong red, hence 0xAA5500.
    const Case cases[] = {{0, 0x000000}, {1, 0x0000AA}, {2, 0x00AA00}, {4, 0xAA0000}, {7, 0xAAAAAA},
                          {20, 0xAA5500}, {56, 0x555555}, {63, 0xFFFFFF}, {28, 0xAA5555}, {52, 0xFF5500},
                          {39, 0xFFAAAA}, {54, 0xFFFF00}};
    for (const Case& c : cases) EXPECT_EQ(egaColorRgb(c.ega), c.rgb) << c.ega;
    EXPECT_EQ(attributeRgb(6), 0xAA5500u);   // default brown
    EXPECT_EQ(attributeRgb(8), 0x555555u);
    EXPECT_EQ(attributeRgb(15), 0xFFFFFFu);
    // An attribute's colour can be remapped without touching any pixel: 54 has both bits of red
    // and green, giving full yellow.
    setPaletteEntry(14, 54);
    EXPECT_EQ(attributeRgb(14), 0xFFFF00u);
    setPaletteEntry(2, 28);
    EXPECT_EQ(attributeRgb(2), 0xAA5555u);
}

TEST_F(CanvasTest, PixelRowWritesOnlySetBits) {
    fillBox(10, 10, 40, 10, 7);
    // 0x81 has only its outer bits set, so x 13 and 20 change and the six pixels between keep
    // their 7.
    writePixelRow(13, 10, 0x81, 8, 4);
    EXPECT_EQ(pixelAt(13, 10), 4);
    EXPECT_EQ(pixelAt(20, 10), 4);
    for (int x = 14; x < 20; ++x) EXPECT_EQ(pixelAt(x, 10), 7);
    writePixelRow(636, 20, 0xFF, 8, 3);  // runs off the right edge
    EXPECT_EQ(pixelAt(639, 20), 3);
    // Bits past x 639 must be dropped; written on in memory, they would appear at the start of row
    // 21.
    EXPECT_EQ(pixelAt(0, 21), 0);
}

TEST_F(CanvasTest, FilledSpansCoverExactlyTheirPixels) {
    // Spans are filled in words that overlap at their ends: every length must
    // cover its own pixels and not one beside them.
    for (int count = 0; count <= 300; ++count)
        for (int start : {0, 1, 7, 13}) {
            // The longest span ends at 4 + 13 + 300 = 317, so guard pixels remain on both sides to
            // reveal an overrun.
            std::array<uint8_t, 320> row{};
            row.fill(5);
            fillPixels(row.data() + 4 + start, count, 9);
            for (int i = 0; i < static_cast<int>(row.size()); ++i) {
                const bool inside = i >= 4 + start && i < 4 + start + count;
                ASSERT_EQ(row[static_cast<size_t>(i)], inside ? 9 : 5)
                    << count << " pixels from " << start << ", at " << i;
            }
        }
}

TEST_F(CanvasTest, FilledRowsAndColumnsCoverExactlyTheirPixels) {
    // A box's inside is its span on each of its rows, the stores chosen once
    // for all of them; a side is one pixel on each row.
    Canvas& canvas = theCanvas();
    for (int count = 0; count <= 300; ++count)
        for (int rows : {0, 1, 2, 15}) {
            canvas.pixels.fill(5);
            // The left edge moves between 3 and 7 with the count, which varies where the span
            // starts in memory.
            const int left = 3 + count % 5, top = 2;
            fillRows(&canvas.pixels[top * kScreenWidth + left], rows, count, 9);
            for (int y = 0; y < top + rows + 2; ++y)
                for (int x = 0; x < left + count + 20; ++x) {
                    const bool inside = y >= top && y < top + rows && x >= left && x < left + count;
                    ASSERT_EQ(pixelAt(x, y), inside ? 9 : 5) << count << " pixels on " << rows << " rows, at (" << x
                                                             << ", " << y << ")";
                }
        }
    // The column starts on row 1, so 349 rows reach exactly the bottom row; 0 rows must write
    // nothing.
    for (int rows : {0, 1, 16, 349}) {
        canvas.pixels.fill(5);
        fillColumn(&canvas.pixels[1 * kScreenWidth + 30], rows, 9);
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 29; x <= 31; ++x)
                ASSERT_EQ(pixelAt(x, y), x == 30 && y >= 1 && y < 1 + rows ? 9 : 5) << rows << " rows, at " << y;
    }
}

TEST_F(CanvasTest, GlyphRowsAreItsPixelRowsOnScreenAndOffIt) {
    // Glyphs are painted eight pixels at a time where they lie on the screen:
    // each must leave what its rows written one by one leave, also at the
    // edges and hanging off them.
    const uint8_t glyph[16] = {0x00, 0x81, 0x7E, 0xFF, 0x18, 0xA5, 0x5A, 0x01,
                               0x80, 0x3C, 0xC3, 0x24, 0xE7, 0x42, 0x99, 0x66};
    struct Place {
        int x, y;
    };
    // At (632, 336) a 14-row glyph just fits the corner and a 16-row one hangs off; at y 334 the
    // 16 rows fit exactly. (-8, 5) and (640, 10) lie wholly outside.
    const Place places[] = {{13, 10}, {0, 0}, {632, 336}, {632, 334}, {633, 40}, {636, 20}, {-3, 5}, {-8, 5},
                            {200, 336}, {200, 337}, {100, 340}, {100, -5}, {639, 349}, {640, 10}};
    // Neighbouring pixels differ, so shifted or wrapped writes stand out from the background.
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) setPixel(x, y, (x + 3 * y) % 16);
    const auto background = theCanvas().pixels;
    for (const Place& at : places)
        for (const int rows : {8, 14, 16}) {
            theCanvas().pixels = background;
            for (int k = 0; k < rows; ++k) writePixelRow(at.x, at.y + k, glyph[k], 8, 9);
            const auto expected = theCanvas().pixels;
            // The background must be put back first, or a glyph routine that wrote nothing would
            // still match.
            theCanvas().pixels = background;
            writeGlyphRows(at.x, at.y, glyph, rows, 9);
            EXPECT_TRUE(theCanvas().pixels == expected) << rows << " rows at (" << at.x << ", " << at.y << ")";
        }
}

}  // namespace
