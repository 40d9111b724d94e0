#include "text/graphics_text.h"

#include "platform/rom_fonts.h"
#include "platform/screen.h"
#include "text/pen.h"

namespace {

constexpr int kRows8x8 = 8;
constexpr int kRows8x14 = 14;
constexpr int kRowsFont16 = 16;

// The family's own copy of where the 8 x 14 set is, kept by readRomFontPointers.
const uint8_t* keptRomFont14 = nullptr;

// One glyph of an 8-wide font: set bits paint, clear bits leave the screen as it is.
void drawGlyph(const uint8_t* glyph, int rows, int x, int y, int16_t color) {
    writeGlyphRows(x, y, glyph, rows, color);
}

// Draws every byte of the text as a glyph (0, 10 and 13 included) and hands
// back the pen behind the last one. glyphFor gives nullptr for a code the font
// has no glyph for; the pen still moves on.
template <typename GlyphFor>
void drawText(std::string_view text, int16_t& penX, int16_t& penY, int16_t dx, int16_t dy, int16_t color, int rows,
              GlyphFor glyphFor) {
    drawCellsAtPen(text, penX, penY, dx, dy, [&](unsigned char code, int x, int y) {
        if (const uint8_t* glyph = glyphFor(code)) drawGlyph(glyph, rows, x, y, color);
    });
}

}  // namespace

void drawText8x8(std::string_view text, int16_t& penX, int16_t& penY, int16_t dx, int16_t dy, int16_t color) {
    // The 8 x 8 set has codes 0..127 only; higher codes show nothing.
    drawText(text, penX, penY, dx, dy, color, kRows8x8, [](unsigned char code) -> const uint8_t* {
        return code < kRomFont8x8Glyphs ? romFont8x8() + code * kRows8x8 : nullptr;
    });
}

void drawText8x14(std::string_view text, int16_t& penX, int16_t& penY, int16_t dx, int16_t dy, int16_t color) {
    // Before the start-up has located it, the set is read where it always is.
    const uint8_t* font = keptRomFont14 ? keptRomFont14 : romFont8x14();
    drawText(text, penX, penY, dx, dy, color, kRows8x14,
             [font](unsigned char code) { return font + code * kRows8x14; });
}

void keepRomFont14Location(const uint8_t* font) { keptRomFont14 = font; }

void drawTextFont16(const uint8_t* font, std::string_view text, int16_t& penX, int16_t& penY, int16_t dx, int16_t dy,
                    int16_t color) {
    drawText(text, penX, penY, dx, dy, color, kRowsFont16,
             [font](unsigned char code) { return font + code * kRowsFont16; });
}

uint16_t doubleBits(uint16_t v) {
    uint16_t doubled = 0;
    for (int j = 0; j < 8; ++j)
        if (v & (1 << j)) doubled = static_cast<uint16_t>(doubled | (3 << (2 * j)));
    return doubled;
}
