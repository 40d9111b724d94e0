#include "playfield/legend.h"

#include <array>

#include "draw/frames.h"
#include "text/graphics_text.h"

namespace {

struct LegendItem {
    int16_t frameX;
    int16_t frameWidth;
    const char* keyText;
    const char* word;
    int16_t penX;
};

// Indexed by item number; element 0 unused.
constexpr std::array<LegendItem, 5> kItems = {{
    {0, 0, "", "", 0},
    {20, 105, "F1: ", "Help", 40},
    {145, 90, "F2: ", "Pause", 155},
    {405, 95, "F3: ", "Colors", 415},
    {515, 105, "ESC: ", "Quit", 535},
}};

constexpr int16_t kLegendY = 320;
constexpr int16_t kTextY = 325;

}  // namespace

// Nothing is filled: the new glyphs fall exactly on the old ones, so pressed
// and then normal again gives back the same picture.
void drawLegendItem(int16_t pressed, int16_t item) {
    if (item < 1 || item > 4) return;
    const LegendItem& it = kItems[item];
    const int16_t light = pressed ? 8 : 15;
    const int16_t dark = pressed ? 15 : 8;
    drawBevelFrame(kLegendY, it.frameX, 20, it.frameWidth, light, dark);
    int16_t penX = it.penX;
    int16_t penY = kTextY;
    drawText8x14(it.keyText, penX, penY, 8, 0, pressed ? 14 : 4);
    drawText8x14(it.word, penX, penY, 8, 0, pressed ? 14 : 2);
}

void drawColumnCursor(int16_t column, int16_t color) {
    const auto x0 = static_cast<int16_t>(80 * (column - 1));
    drawRaisedBox(265, static_cast<int16_t>(x0 + 9), 6, 62, color, color, 15, 7);
    drawRaisedBox(255, static_cast<int16_t>(x0 + 6), 16, 3, color, color, 15, 7);
    drawRaisedBox(255, static_cast<int16_t>(x0 + 70), 16, 3, color, color, 7, 15);
}
