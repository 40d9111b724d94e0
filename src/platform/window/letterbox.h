// Where the 640 x 350 picture goes in a window of any size: the largest 4:3
// rectangle that fits (each pixel about 1.37 times as tall as wide, as on the
// PC's monitor), centred, with black bars around it. Free of SDL for the tests.
#pragma once
#include <algorithm>

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

constexpr PixelRect letterboxRect(int outputWidth, int outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0) return {};
    PixelRect r;
    if (static_cast<long long>(outputWidth) * 3 > static_cast<long long>(outputHeight) * 4) {
        r.h = outputHeight;
        r.w = std::max(1, static_cast<int>((static_cast<long long>(outputHeight) * 4 + 1) / 3));
    } else {
        r.w = outputWidth;
        r.h = std::max(1, static_cast<int>((static_cast<long long>(outputWidth) * 3 + 2) / 4));
    }
    r.w = std::min(r.w, outputWidth);
    r.h = std::min(r.h, outputHeight);
    r.x = (outputWidth - r.w) / 2;
    r.y = (outputHeight - r.h) / 2;
    return r;
}

// The sharp-bilinear step: the picture is first blown up by a whole number
// of pixels (nearest neighbour), then smoothly scaled the rest of the way, so
// each game pixel stays a crisp block and only a window pixel at its edge is
// shared with the neighbour. The whole number is the one just above the
// target, unless the one below leaves at most a fifth to stretch: a smaller
// picture to scale, and as sharp.
constexpr int prescaleFactor(int target, int source) {
    int above = std::max(1, (target + source - 1) / source);
    if (above > 1 && 5 * target <= 6 * (above - 1) * source) return above - 1;
    return above;
}
