// The top-10 screen and the name entry.
#pragma once
#include <cstdint>
#include <string>

// Mode 1 takes the new entry's name, mode 0 only shows the table.
void showTopTen(int16_t mode);
void enterPlayerName(std::string& name, int16_t y, int16_t x);
void drawShadowedTitle(int16_t y, int16_t x, const std::string& text, int16_t faceColor, int16_t shadowColor);
