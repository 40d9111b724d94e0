#include "platform/screen.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

Canvas canvas;

constexpr std::array<uint8_t, 16> kDefaultPalette = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

bool onScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

// Marks a saved pixel that lay off the screen: no attribute, so never put back.
constexpr uint8_t kNotSaved = 0xFF;

void plot(int x, int y, int color) {
    if (onScreen(x, y)) canvas.pixels[y * kScreenWidth + x] = static_cast<uint8_t>(color & 15);
}

// For eight pixels from a byte of a glyph row (its top bit the leftmost
// pixel): 0xFF in each pixel's byte of a little-endian word where the bit is set.
constexpr std::array<uint64_t, 256> kByteMasks = [] {
    std::array<uint64_t, 256> masks{};
    for (int bits = 0; bits < 256; ++bits)
        for (int k = 0; k < 8; ++k)
            if (bits & (0x80 >> k)) masks[bits] |= 0xFFull << (8 * k);
    return masks;
}();
static_assert(std::endian::native == std::endian::little);

}  // namespace

Canvas& theCanvas() { return canvas; }

void selectGraphicsMode() {
    canvas.palette = kDefaultPalette;
    canvas.pixels.fill(0);
    ++canvas.changes;
}

void setPaletteEntry(int attribute, int egaColor) {
    canvas.palette[attribute & 15] = static_cast<uint8_t>(egaColor & 63);
    ++canvas.changes;
}

uint32_t egaColorRgb(int egaColor) {
    auto channel = [egaColor](int strongBit, int weakBit) {
        return ((egaColor >> strongBit) & 1) * 0xAA + ((egaColor >> weakBit) & 1) * 0x55;
    };
    uint32_t r = channel(2, 5), g = channel(1, 4), b = channel(0, 3);
    return (r << 16) | (g << 8) | b;
}

uint32_t attributeRgb(int attribute) { return egaColorRgb(canvas.palette[attribute & 15]); }

void clearScreen() {
    canvas.pixels.fill(0);
    ++canvas.changes;
}

void drawLine(int x1, int y1, int x2, int y2, int color) {
    const auto attribute = static_cast<uint8_t>(color & 15);
    if (y1 == y2) {
        if (y1 < 0 || y1 >= kScreenHeight) return;
        int a = std::max(std::min(x1, x2), 0), b = std::min(std::max(x1, x2), kScreenWidth - 1);
        if (a <= b) fillPixels(&canvas.pixels[y1 * kScreenWidth + a], b - a + 1, attribute);
        ++canvas.changes;
        return;
    }
    if (x1 == x2) {
        // Straight down: the same pixels Bresenham would plot, without the steps.
        if (x1 >= 0 && x1 < kScreenWidth) {
            int a = std::max(std::min(y1, y2), 0), b = std::min(std::max(y1, y2), kScreenHeight - 1);
            uint8_t* pixel = &canvas.pixels[x1];
            for (int y = a; y <= b; ++y) pixel[y * kScreenWidth] = attribute;
        }
        ++canvas.changes;
        return;
    }
    // Bresenham over the whole line, each pixel clipped on its own, so a line
    // partly off screen keeps the slope it would have on a larger screen.
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        plot(x1, y1, color);
        if (x1 == x2 && y1 == y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x1 += sx; }
        if (e2 <= dx) { err += dx; y1 += sy; }
    }
    ++canvas.changes;
}

void drawBoxOutline(int x1, int y1, int x2, int y2, int color) {
    drawLine(x1, y1, x2, y1, color);
    drawLine(x1, y2, x2, y2, color);
    drawLine(x1, y1, x1, y2, color);
    drawLine(x2, y1, x2, y2, color);
}

void fillBox(int x1, int y1, int x2, int y2, int color) {
    int left = std::max(std::min(x1, x2), 0), right = std::min(std::max(x1, x2), kScreenWidth - 1);
    int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
    const auto attribute = static_cast<uint8_t>(color & 15);
    if (left <= right && top <= bottom)
        fillRows(&canvas.pixels[top * kScreenWidth + left], bottom - top + 1, right - left + 1, attribute);
    ++canvas.changes;
}

void setPixel(int x, int y, int color) {
    plot(x, y, color);
    ++canvas.changes;
}

int pixelAt(int x, int y) { return onScreen(x, y) ? canvas.pixels[y * kScreenWidth + x] : 0; }

SavedRect saveRect(int x1, int y1, int x2, int y2) {
    SavedRect saved;
    int left = std::min(x1, x2), top = std::min(y1, y2);
    saved.width = std::abs(x2 - x1) + 1;
    saved.height = std::abs(y2 - y1) + 1;
    // Built row by row rather than cleared first: a menu's copy is tens of
    // kilobytes, and there is one for every menu shown.
    saved.pixels.reserve(static_cast<size_t>(saved.width) * saved.height);
    const bool rowsOnScreen = left >= 0 && left + saved.width <= kScreenWidth;
    for (int y = 0; y < saved.height; ++y) {
        if (rowsOnScreen && top + y >= 0 && top + y < kScreenHeight) {
            const uint8_t* row = &canvas.pixels[(top + y) * kScreenWidth + left];
            saved.pixels.insert(saved.pixels.end(), row, row + saved.width);
            continue;
        }
        for (int x = 0; x < saved.width; ++x) {
            const bool on = onScreen(left + x, top + y);
            saved.pixels.push_back(on ? static_cast<uint8_t>(pixelAt(left + x, top + y)) : kNotSaved);
        }
    }
    return saved;
}

void restoreRect(const SavedRect& saved, int x, int y) {
    const bool rowsOnScreen = x >= 0 && x + saved.width <= kScreenWidth;
    const auto width = static_cast<size_t>(saved.width);
    for (int row = 0; row < saved.height; ++row) {
        const uint8_t* from = &saved.pixels[static_cast<size_t>(row) * width];
        // A whole row that was saved and lands on the screen goes back in one copy.
        if (rowsOnScreen && y + row >= 0 && y + row < kScreenHeight && !std::memchr(from, kNotSaved, width)) {
            std::memcpy(&canvas.pixels[(y + row) * kScreenWidth + x], from, width);
            continue;
        }
        for (int col = 0; col < saved.width; ++col)
            if (from[col] != kNotSaved) plot(x + col, y + row, from[col]);
    }
    ++canvas.changes;
}

void writePixelRow(int x, int y, uint32_t bits, int count, int color) {
    if (y >= 0 && y < kScreenHeight && x >= 0 && count > 0 && count <= kScreenWidth - x) {
        // Eight pixels at a time through a mask of their set bits, the rest one by one.
        uint8_t* row = &canvas.pixels[y * kScreenWidth + x];
        const auto attribute = static_cast<uint8_t>(color & 15);
        const uint64_t fill = attribute * 0x0101010101010101ull;
        int k = 0;
        for (; k + 8 <= count; k += 8) {
            const uint64_t mask = kByteMasks[(bits >> (count - 8 - k)) & 0xFF];
            if (mask == 0) continue;
            uint64_t eight;
            std::memcpy(&eight, row + k, 8);
            eight = (eight & ~mask) | (fill & mask);
            std::memcpy(row + k, &eight, 8);
        }
        for (; k < count; ++k)
            if (bits & (1u << (count - 1 - k))) row[k] = attribute;
    } else {
        for (int k = 0; k < count; ++k)
            if (bits & (1u << (count - 1 - k))) plot(x + k, y, color);
    }
    ++canvas.changes;
}

void writeGlyphRows(int x, int y, const uint8_t* rows, int rowCount, int color) {
    if (x < 0 || x > kScreenWidth - 8 || y < 0 || y > kScreenHeight - rowCount) {
        for (int k = 0; k < rowCount; ++k) writePixelRow(x, y + k, rows[k], 8, color);
        return;
    }
    // Wholly on the screen: each row is eight pixels through the mask of its bits.
    uint8_t* row = &canvas.pixels[y * kScreenWidth + x];
    const uint64_t fill = static_cast<uint64_t>(color & 15) * 0x0101010101010101ull;
    for (int k = 0; k < rowCount; ++k, row += kScreenWidth) {
        const uint64_t mask = kByteMasks[rows[k]];
        uint64_t eight;
        std::memcpy(&eight, row, 8);
        eight = (eight & ~mask) | (fill & mask);
        std::memcpy(row, &eight, 8);
    }
    ++canvas.changes;
}
