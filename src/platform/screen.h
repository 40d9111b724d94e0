// The 640 x 350, 16-colour graphics screen.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 350;

// One byte per pixel holding its colour attribute 0..15; the palette maps each
// attribute to one of the 64 EGA colours.
struct Canvas {
    std::array<uint8_t, kScreenWidth * kScreenHeight> pixels{};
    std::array<uint8_t, 16> palette{};
    uint64_t changes = 0;  // bumped by every write, so a backend knows when to present
};

Canvas& theCanvas();

// Sixteen pixels as one value, stored at any address. A copy of sixteen
// bytes through memcpy is a call in a sanitizer build (clang checks and
// copies them in its runtime); a store of this type is one instruction there
// too, checked in line.
typedef uint8_t Sixteen __attribute__((vector_size(16), aligned(1), may_alias));
inline void store16(uint8_t* at, Sixteen pixels) { *reinterpret_cast<Sixteen*>(at) = pixels; }
inline Sixteen sixteenOf(uint8_t attribute) {
    Sixteen pixels = {};
    return pixels + attribute;
}

// The stores of a span of one attribute, by its length: sixteen pixels to a
// store, the last one overlapping those before it. `sixteen` is the
// attribute in all sixteen bytes.
inline void fillUnder4(uint8_t* at, int count, uint8_t attribute) {
    at[0] = attribute;
    at[count / 2] = attribute;
    at[count - 1] = attribute;
}
inline void fill16To32(uint8_t* at, int count, Sixteen sixteen) {
    store16(at, sixteen);
    store16(at + count - 16, sixteen);
}
inline void fill33To64(uint8_t* at, int count, Sixteen sixteen) {
    store16(at, sixteen);
    store16(at + 16, sixteen);
    store16(at + count - 32, sixteen);
    store16(at + count - 16, sixteen);
}

// count pixels of one attribute from `at` on, for code that writes the rows of
// the canvas itself: most spans drawn are short, and a call of memset for
// each costs more than the stores (and a sanitizer build checks every call).
// Long spans, where a call costs little beside the stores, go to memset.
inline void fillPixels(uint8_t* at, int count, uint8_t attribute) {
    const uint64_t eight = attribute * 0x0101010101010101ull;
    const Sixteen sixteen = sixteenOf(attribute);
    if (count >= 256) {
        std::memset(at, attribute, static_cast<size_t>(count));
    } else if (count > 64) {
        for (int i = 0; i + 16 < count; i += 16) store16(at + i, sixteen);
        store16(at + count - 16, sixteen);
    } else if (count > 32) {
        fill33To64(at, count, sixteen);
    } else if (count >= 16) {
        fill16To32(at, count, sixteen);
    } else if (count >= 8) {
        std::memcpy(at, &eight, 8);
        std::memcpy(at + count - 8, &eight, 8);
    } else if (count >= 4) {
        std::memcpy(at, &eight, 4);
        std::memcpy(at + count - 4, &eight, 4);
    } else if (count > 0) {
        fillUnder4(at, count, attribute);
    }
}

// The same span of count pixels on `rows` rows one under another, from `at`
// on: what a box's inside is. The stores a span takes are chosen once for
// all its rows (a block's inside is fifteen rows of 55).
inline void fillRows(uint8_t* at, int rows, int count, uint8_t attribute) {
    const Sixteen sixteen = sixteenOf(attribute);
    const uint8_t* const end = at + static_cast<ptrdiff_t>(rows) * kScreenWidth;
    if (count >= 16 && count <= 32) {
        for (; at < end; at += kScreenWidth) fill16To32(at, count, sixteen);
    } else if (count > 32 && count <= 64) {
        for (; at < end; at += kScreenWidth) fill33To64(at, count, sixteen);
    } else if (count > 0 && count < 4) {
        for (; at < end; at += kScreenWidth) fillUnder4(at, count, attribute);
    } else if (count > 0) {
        for (; at < end; at += kScreenWidth) fillPixels(at, count, attribute);
    }
}

// `rows` pixels one under another from `at` on: a box's side.
inline void fillColumn(uint8_t* at, int rows, uint8_t attribute) {
    const uint8_t* const end = at + static_cast<ptrdiff_t>(rows) * kScreenWidth;
    for (; at < end; at += kScreenWidth) *at = attribute;
}

// Selects the 640 x 350 16-colour mode: black screen, default palette.
void selectGraphicsMode();
void setPaletteEntry(int attribute, int egaColor);
// 0x00RRGGBB of an EGA colour 0..63 (bits 0..2 blue, green, red at 2/3, bits 3..5 at 1/3).
uint32_t egaColorRgb(int egaColor);
// 0x00RRGGBB of an attribute under the current palette.
uint32_t attributeRgb(int attribute);

void clearScreen();
// Lines and boxes include both corners and are clipped at the screen edges.
void drawLine(int x1, int y1, int x2, int y2, int color);
void drawBoxOutline(int x1, int y1, int x2, int y2, int color);
void fillBox(int x1, int y1, int x2, int y2, int color);
void setPixel(int x, int y, int color);
// Colour attribute at (x, y); 0 off screen.
int pixelAt(int x, int y);

// A copy of a screen rectangle, corners included; the part that lay off the
// screen holds nothing and is never put back, wherever the copy goes.
struct SavedRect {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};
SavedRect saveRect(int x1, int y1, int x2, int y2);
void restoreRect(const SavedRect& saved, int x, int y);

// Direct row write for the text engine: paints pixel x + k for every set bit
// (count - 1 - k) of bits, k = 0 .. count - 1; clear bits leave the screen alone.
void writePixelRow(int x, int y, uint32_t bits, int count, int color);
// An 8-pixel-wide glyph from (x, y) down: writePixelRow(x, y + k, rows[k], 8,
// color) for each of its rowCount rows.
void writeGlyphRows(int x, int y, const uint8_t* rows, int rowCount, int color);
