// The framed shapes every screen is built from. Position y before x, height before width.
#pragma once
#include <cstdint>

void drawBevelFrame(int16_t y, int16_t x, int16_t height, int16_t width, int16_t topLeftColor, int16_t bottomRightColor);
void drawRaisedBox(int16_t y, int16_t x, int16_t height, int16_t width, int16_t fillColor, int16_t insetColor,
                   int16_t topLeftColor, int16_t bottomRightColor);
void drawGroovedFrame(int16_t top, int16_t left, int16_t bottom, int16_t right, int16_t lightColor, int16_t midColor,
                      int16_t darkColor);
