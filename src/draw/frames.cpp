#include "draw/frames.h"

#include "platform/screen.h"

// Every shape is a fixed sequence of lines; later lines overwrite earlier ones,
// which is what decides the corner pixels.

void drawBevelFrame(int16_t y, int16_t x, int16_t height, int16_t width, int16_t topLeftColor,
                    int16_t bottomRightColor) {
    const int right = x + width, bottom = y + height;
    drawLine(x, y, right, y, topLeftColor);
    drawLine(x, y, x, bottom, topLeftColor);
    drawLine(right, y, right, bottom, bottomRightColor);
    drawLine(x, bottom, right, bottom, bottomRightColor);
}

void drawRaisedBox(int16_t y, int16_t x, int16_t height, int16_t width, int16_t fillColor, int16_t insetColor,
                   int16_t topLeftColor, int16_t bottomRightColor) {
    const int right = x + width, bottom = y + height;
    fillBox(x, y, right, bottom, fillColor);
    // The inset outline sits 4 pixels in from each edge; on a piece smaller than
    // 8 pixels its corners simply cross over (and on one under 4 pixels it stands
    // outside the piece), which the cursor posts rely on.
    drawBoxOutline(x + 4, y + 4, right - 4, bottom - 4, insetColor);
    drawLine(x, y, right - 1, y, topLeftColor);
    drawLine(x, y, x, bottom, topLeftColor);
    drawLine(right, y, right, bottom, bottomRightColor);
    drawLine(x, bottom, right, bottom, bottomRightColor);
}

void drawGroovedFrame(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t lightColor, int16_t midColor,
                      int16_t darkColor) {
    // Sides first, from the outside in: a light outer bevel, a mid line, then a
    // reversed two-pixel inner bevel.
    const int16_t leftColors[4] = {lightColor, midColor, darkColor, darkColor};
    const int16_t rightColors[4] = {darkColor, midColor, lightColor, lightColor};
    for (int i = 1; i <= 4; ++i) {
        drawLine(left + i, top + i, left + i, bottom - i, leftColors[i - 1]);
        drawLine(right - i, top + i, right - i, bottom - i, rightColors[i - 1]);
    }
    // The uneven ends of the top and bottom lines give the corners their mitre.
    drawLine(left + 1, top + 1, right - 2, top + 1, lightColor);
    drawLine(left + 2, top + 2, right - 3, top + 2, midColor);
    drawLine(left + 3, top + 3, right - 5, top + 3, darkColor);
    drawLine(left + 1, bottom - 1, right - 1, bottom - 1, darkColor);
    drawLine(left + 3, bottom - 2, right - 2, bottom - 2, midColor);
    drawLine(left + 5, bottom - 3, right - 3, bottom - 3, lightColor);
}
