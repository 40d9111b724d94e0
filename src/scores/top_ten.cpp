#include "scores/top_ten.h"

// Not drawn yet.
void showTopTen(int16_t) {}
void enterPlayerName(std::string& name, int16_t, int16_t) { name.clear(); }
void drawShadowedTitle(int16_t, int16_t, const std::string&, int16_t, int16_t) {}
