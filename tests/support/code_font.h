// Test fonts whose glyphs spell out their own codes: the top row of every
// glyph holds the character code as its eight pixels, so a text drawn on the
// headless screen can be read back from the pixels.
#pragma once
#include <array>
#include <cstdint>
#include <string>

struct CodeFonts {
    std::array<uint8_t, 256 * 16> font16{};
    std::array<uint8_t, 256 * 14> font14{};
    CodeFonts() {
        for (int code = 0; code < 256; ++code) {
            font16[code * 16] = static_cast<uint8_t>(code);
            font14[code * 14] = static_cast<uint8_t>(code);
        }
    }
    // Points the game's own font and the 8 x 14 set at these.
    void install();
};

// Reads n characters drawn in color from (x, y) on, one every dx pixels.
std::string readCodeText(int x, int y, int n, int dx, int color);
