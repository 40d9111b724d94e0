/*
 * Turns the game's numbers and its level into the short strings and the bar length that the status
 * panels draw.
 */
#include "playfield/panel_text.h"

std::string timerText(int16_t seconds) {
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    return std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

std::string rightAligned3(int value) {
    std::string digits = std::to_string(value);
    // The test guards the subtraction, which is unsigned and would wrap for longer text; four
    // digits pass unchanged.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), ' ');
    return digits;
}

std::string scoreText(int32_t score) {
    std::string digits = std::to_string(score);
    if (score < 10) return "0000" + digits;
    if (score < 100) return "000" + digits;
    if (score < 1000) return "00" + digits;
    if (score < 10000) return "0" + digits;
    return digits;
}

// Integer division drops the fraction: 41 of 80 blocks is 4100 / 80, so 51.
int16_t percentFull(int16_t blocks) { return static_cast<int16_t>(blocks * 100 / kBoardBlocks); }

std::string percentText(int16_t blocks) { return rightAligned3(percentFull(blocks)) + "%"; }

// 51 per cent gives 3570 / 100, so 35 pixels; 100 gives the full 70.
int16_t percentBarLength(int16_t pct) { return static_cast<int16_t>(70 * pct / 100); }

std::string levelName(Level level) {
    for (const LevelSettings& settings : kLevels)
        if (settings.level == level) return settings.name;
    return std::string(12, ' ');
}
