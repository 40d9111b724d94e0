// Text at a fixed spot: the screens draw most of their words where they stand
// and have no use for the pen that the text operations hand back.
#pragma once
#include <cstdint>
#include <string_view>

#include "draw/lettering.h"
#include "text/graphics_text.h"

inline void drawText8x8At(std::string_view text, int16_t x, int16_t y, int16_t dx, int16_t color) {
    drawText8x8(text, x, y, dx, 0, color);
}
inline void drawText8x14At(std::string_view text, int16_t x, int16_t y, int16_t dx, int16_t color) {
    drawText8x14(text, x, y, dx, 0, color);
}
inline void drawWideTextAt(std::string_view text, int16_t x, int16_t y, int16_t dx, int16_t color) {
    drawWideText(text, x, y, dx, 0, color);
}
