#include "text/graphics_text.h"

// Not drawn yet.
void drawText8x8(std::string_view text, int16_t& penX, int16_t& penY, int16_t dx, int16_t dy, int16_t) {
    penX = static_cast<int16_t>(penX + dx * static_cast<int>(text.size()));
    penY = static_cast<int16_t>(penY + dy * static_cast<int>(text.size()));
}
void drawText8x14(std::string_view text, int16_t& penX, int16_t& penY, int16_t dx, int16_t dy, int16_t c) {
    drawText8x8(text, penX, penY, dx, dy, c);
}
void drawTextFont16(const uint8_t*, std::string_view text, int16_t& penX, int16_t& penY, int16_t dx, int16_t dy, int16_t c) {
    drawText8x8(text, penX, penY, dx, dy, c);
}
uint16_t doubleBits(uint16_t v) {
    uint16_t d = 0;
    for (int j = 0; j < 8; ++j)
        if (v & (1 << j)) d = static_cast<uint16_t>(d | (3 << (2 * j)));
    return d;
}
