// The pause screen and the Yes/No prompt.
#pragma once
#include <cstdint>
#include <string>

void showPauseScreen();
void askYesNo(const std::string& prompt, int16_t promptColor, int16_t optionColor, int16_t& escaped,
              int16_t defaultAnswer, int16_t& answer);
