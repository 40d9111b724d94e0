// The game's 640 x 350 screen scaled into the window's 4:3 box, sharp
// bilinear, on the CPU: the picture as if blown up by a whole number of
// pixels (nearest neighbour) and then smoothly scaled the rest of the way, so
// each game pixel stays a crisp block and only a window pixel at its edge is
// a blend with the neighbour. Each window column (and row) reads at most two
// neighbouring game columns (rows) with a fixed weight, worked out once per
// window size; redrawing a changed part of the screen then touches only the
// window pixels that read it. Free of SDL for the tests.
#pragma once
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/screen.h"
#include "platform/window/letterbox.h"

// A window column (or row) reads game column a and, with weightB of 256,
// game column b.
struct ScaleTap {
    int16_t a = 0;
    int16_t b = 0;
    uint16_t weightB = 0;
};

inline std::vector<ScaleTap> sharpBilinearTaps(int outSize, int sourceSize) {
    std::vector<ScaleTap> taps(std::max(outSize, 0));
    if (outSize <= 0) return taps;
    const int factor = prescaleFactor(outSize, sourceSize);
    const int texels = sourceSize * factor;  // the blown-up picture's size
    for (int o = 0; o < outSize; ++o) {
        // Where the window pixel's centre falls among the blown-up texels'
        // centres, as a bilinear filter samples it.
        double t = (o + 0.5) * texels / outSize - 0.5;
        int k = static_cast<int>(std::floor(t));
        auto weight = static_cast<int>(std::lround((t - k) * 256));
        int k0 = std::clamp(k, 0, texels - 1), k1 = std::clamp(k + 1, 0, texels - 1);
        ScaleTap tap;
        tap.a = static_cast<int16_t>(k0 / factor);
        tap.b = static_cast<int16_t>(k1 / factor);
        if (weight >= 256) tap.a = tap.b;
        if (tap.a == tap.b || weight <= 0) {
            tap.b = tap.a;
            weight = 0;
        }
        tap.weightB = static_cast<uint16_t>(weight);
        taps[o] = tap;
    }
    return taps;
}

struct ScalePlan {
    int outputWidth = 0, outputHeight = 0;
    PixelRect box;  // the 4:3 picture within the window; the rest is black
    std::vector<ScaleTap> columns, rows;
    // The window columns (rows) within the box that read each game column (row).
    std::array<int, kScreenWidth> firstColumn{}, lastColumn{};
    std::array<int, kScreenHeight> firstRow{}, lastRow{};
};

template <size_t N>
void findReaders(const std::vector<ScaleTap>& taps, std::array<int, N>& first, std::array<int, N>& last) {
    first.fill(INT_MAX);
    last.fill(INT_MIN);
    for (int o = 0; o < static_cast<int>(taps.size()); ++o) {
        for (int s : {int{taps[o].a}, int{taps[o].b}}) {
            first[s] = std::min(first[s], o);
            last[s] = std::max(last[s], o);
        }
    }
}

inline ScalePlan planScaling(int outputWidth, int outputHeight) {
    ScalePlan plan;
    plan.outputWidth = outputWidth;
    plan.outputHeight = outputHeight;
    plan.box = letterboxRect(outputWidth, outputHeight);
    plan.columns = sharpBilinearTaps(plan.box.w, kScreenWidth);
    plan.rows = sharpBilinearTaps(plan.box.h, kScreenHeight);
    findReaders(plan.columns, plan.firstColumn, plan.lastColumn);
    findReaders(plan.rows, plan.firstRow, plan.lastRow);
    return plan;
}

// The part of the box (in its own coordinates) that reads the game's
// rectangle from (x1, y1) to (x2, y2), corners included; w or h 0 if none.
inline PixelRect boxPartReading(const ScalePlan& plan, int x1, int y1, int x2, int y2) {
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    for (int x = x1; x <= x2; ++x) {
        left = std::min(left, plan.firstColumn[x]);
        right = std::max(right, plan.lastColumn[x]);
    }
    for (int y = y1; y <= y2; ++y) {
        top = std::min(top, plan.firstRow[y]);
        bottom = std::max(bottom, plan.lastRow[y]);
    }
    if (left > right || top > bottom) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

inline uint32_t blendRgb(uint32_t a, uint32_t b, uint32_t weightB) {
    uint32_t weightA = 256 - weightB;
    uint32_t rb = ((a & 0xFF00FFu) * weightA + (b & 0xFF00FFu) * weightB + 0x800080u) >> 8;
    uint32_t g = ((a & 0x00FF00u) * weightA + (b & 0x00FF00u) * weightB + 0x008000u) >> 8;
    return (rb & 0xFF00FFu) | (g & 0x00FF00u);
}

// Paints the part of the box (in its own coordinates) into out, a picture of
// the whole window in 0xFFRRGGBB with pitch pixels to a row.
inline void paintBoxPart(const ScalePlan& plan, const Canvas& canvas, const PixelRect& part, uint32_t* out,
                         int pitch) {
    std::array<uint32_t, 16> rgb;
    for (int a = 0; a < 16; ++a) rgb[a] = egaColorRgb(canvas.palette[a]);
    for (int oy = part.y; oy < part.y + part.h; ++oy) {
        const ScaleTap row = plan.rows[oy];
        const uint8_t* upper = &canvas.pixels[static_cast<size_t>(row.a) * kScreenWidth];
        const uint8_t* lower = &canvas.pixels[static_cast<size_t>(row.b) * kScreenWidth];
        uint32_t* line = out + static_cast<size_t>(plan.box.y + oy) * pitch + plan.box.x;
        for (int ox = part.x; ox < part.x + part.w; ++ox) {
            const ScaleTap column = plan.columns[ox];
            uint32_t color = rgb[upper[column.a] & 15];
            if (column.weightB) color = blendRgb(color, rgb[upper[column.b] & 15], column.weightB);
            if (row.weightB) {
                uint32_t below = rgb[lower[column.a] & 15];
                if (column.weightB) below = blendRgb(below, rgb[lower[column.b] & 15], column.weightB);
                color = blendRgb(color, below, row.weightB);
            }
            line[ox] = 0xFF000000u | color;
        }
    }
}
