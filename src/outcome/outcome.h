// The screens that open and close rounds.
#pragma once
#include <cstdint>

void showRoundBanner(int16_t round);
void showLoseBanner();
// Adds bonusPerSecond x timeLeft to score and shows it.
void showBonusScreen(int32_t& score, int16_t timeLeft);
void showCongratulations();
