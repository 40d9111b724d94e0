#include "draw/lettering.h"

// Not drawn yet.
void drawWideText(std::string_view, int16_t&, int16_t&, int16_t, int16_t, int16_t) {}
void drawTallWideText(std::string_view, int16_t&, int16_t&, int16_t, int16_t, int16_t) {}
void drawSlantedText(std::string_view, int16_t&, int16_t&, int16_t, int16_t, int16_t) {}
void drawTallWideDigits(std::string_view, int16_t&, int16_t&, int16_t, int16_t, int16_t) {}
void drawBlockText(std::string_view, int16_t&, int16_t&, int16_t, int16_t, int16_t, int16_t) {}
