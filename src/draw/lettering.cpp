#include "draw/lettering.h"

#include "platform/rom_fonts.h"
#include "platform/screen.h"
#include "text/fonts.h"
#include "text/graphics_text.h"
#include "text/pen.h"

namespace {

constexpr int kRows8x14 = 14;
constexpr int kRowsFont16 = 16;
// The lettering uses rows 1..12 of the 8 x 14 glyphs; rows 0 and 13 are left out.
constexpr int kFirstRow = 1;
constexpr int kLastRow = 12;

const uint8_t* glyph8x14(unsigned char code) {
    // Before the start-up has located it, the set is read where it always is.
    const uint8_t* font = romFont14Location ? romFont14Location : romFont8x14();
    return font + code * kRows8x14;
}

// A glyph row widened to twice its width, as a run of the first `length`
// pixels of the 16-pixel pattern (15 leaves out the right half of bit 0).
void drawWidenedRow(uint8_t row, int x, int y, int length, int16_t color) {
    const uint16_t doubled = doubleBits(row);
    writePixelRow(x, y, static_cast<uint32_t>(doubled) >> (16 - length), length, color);
}

}  // namespace

void drawWideText(std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy, int16_t color) {
    drawCellsAtPen(text, x, y, dx, dy, [color](unsigned char code, int cx, int cy) {
        const uint8_t* glyph = glyph8x14(code);
        for (int r = kFirstRow; r <= kLastRow; ++r) drawWidenedRow(glyph[r], cx, cy + r, 15, color);
    });
}

void drawTallWideText(std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy, int16_t color) {
    drawCellsAtPen(text, x, y, dx, dy, [color](unsigned char code, int cx, int cy) {
        const uint8_t* glyph = glyph8x14(code);
        for (int r = kFirstRow; r <= kLastRow; ++r) {
            drawWidenedRow(glyph[r], cx, cy + 2 * r, 15, color);
            drawWidenedRow(glyph[r], cx, cy + 2 * r + 1, 15, color);
        }
    });
}

void drawSlantedText(std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy, int16_t color) {
    // Each row one pixel further left than the row above: the letters lean right.
    drawCellsAtPen(text, x, y, dx, dy, [color](unsigned char code, int cx, int cy) {
        const uint8_t* glyph = glyph8x14(code);
        for (int r = kFirstRow; r <= kLastRow; ++r) {
            drawWidenedRow(glyph[r], cx - r, cy + 2 * r, 15, color);
            drawWidenedRow(glyph[r], cx - r, cy + 2 * r + 1, 15, color);
        }
    });
}

void drawTallWideDigits(std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy, int16_t color) {
    drawCellsAtPen(text, x, y, dx, dy, [color](unsigned char code, int cx, int cy) {
        const uint8_t* glyph = fontImageLocation + code * kRowsFont16;
        for (int r = 0; r < kRowsFont16; ++r) {
            drawWidenedRow(glyph[r], cx, cy + 2 * r, 16, color);
            drawWidenedRow(glyph[r], cx, cy + 2 * r + 1, 16, color);
        }
    });
}

void drawBlockText(std::string_view text, int16_t& x, int16_t& y, int16_t dx, int16_t dy, int16_t faceColor,
                   int16_t shadowColor) {
    // Every glyph pixel a 3 x 3 square with a 3 x 2 shadow below it. Rows go
    // from the top down, so a square covers the shadow of the one above and the
    // shadow shows only under the lowest pixel of a stroke.
    drawCellsAtPen(text, x, y, dx, dy, [faceColor, shadowColor](unsigned char code, int cx, int cy) {
        const uint8_t* glyph = glyph8x14(code);
        for (int r = kFirstRow; r <= kLastRow; ++r)
            for (int e = 0; e < 8; ++e) {
                if (!(glyph[r] & (0x80 >> e))) continue;
                const int left = cx + 3 * e, top = cy + 3 * r;
                fillBox(left, top, left + 2, top + 2, faceColor);
                fillBox(left, top + 3, left + 2, top + 4, shadowColor);
            }
    });
}
