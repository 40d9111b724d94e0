/*
 * Draws the boxes shown between rounds and holds the game for two or three seconds on each. The
 * lose, bonus and congratulations screens save the pixels under their box before drawing and put
 * them back at the end; the round banner leaves black instead. Level, bonus rate and last round
 * come from the shared game state and constants, and only the bonus screen changes a value, its
 * caller's score.
 */
#include "outcome/outcome.h"

#include <string>

#include "draw/frames.h"
#include "draw/lettering.h"
#include "model/game_state.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "playfield/panels.h"

namespace {

std::string roundBannerText(int16_t round) {
    std::string number = std::to_string(round);
    // Pads to two characters so the banner keeps its width: 7 gives "Round  7", 12 gives "Round
    // 12".
    if (number.size() < 2) number.insert(0, 1, ' ');
    return "Round " + number;
}

// The level the congratulations name, with their leading blanks.
std::string masteredLevelName(Level level) {
    switch (level) {
        case 1: return "    Novice";
        case 2: return " Intermediate";
        case 3: return "   Advanced";
        default: return "";
    }
}

}  // namespace

// Stands over the board for two seconds and leaves black behind: nothing is saved.
void showRoundBanner(int16_t round) {
    drawRaisedBox(100, 215, 45, 225, 7, 7, 15, 8);
    // The raised box takes top, left, height and width, the frame top, left, bottom and right: 100
    // + 45 = 145 and 215 + 225 = 440. Move both together, and the fill below, which takes x first.
    drawGroovedFrame(100, 215, 145, 440, 15, 7, 8);
    int16_t penX = 230;
    int16_t penY = 103;
    drawBlockText(roundBannerText(round), penX, penY, 25, 0, 4, 8);
    waitSeconds(2.0f);
    fillBox(215, 100, 440, 145, 0);
}

void showLoseBanner() {
    SavedRect under = saveRect(227, 75, 427, 140);
    drawRaisedBox(75, 227, 65, 200, 4, 4, 15, 8);
    drawGroovedFrame(75, 227, 140, 427, 15, 7, 8);
    int16_t penX = 254;
    int16_t penY = 93;
    drawSlantedText("You LOSE!!", penX, penY, 16, 0, 14);
    waitSeconds(2.0f);
    restoreRect(under, 227, 75);
}

// The score panel lies outside the box and takes the new score while the box
// is still up.
void showBonusScreen(int32_t& score, int16_t timeLeft) {
    SavedRect under = saveRect(157, 75, 482, 270);
    drawRaisedBox(75, 157, 195, 325, 7, 7, 15, 8);
    drawGroovedFrame(75, 157, 270, 482, 15, 7, 8);
    const auto bonus = static_cast<int16_t>(gameState.bonusPerSecond * timeLeft);
    int16_t penX = 182;
    int16_t penY = 90;
    drawBlockText("Bonus Points", penX, penY, 22, 0, 1, 8);
    penX = 177;
    penY = 150;
    drawTallWideText("Bonus Time   ", penX, penY, 16, 0, 1);
    // penX is not set again after the label, so the digits start where the label's call left it.
    drawTallWideDigits(std::to_string(timeLeft), penX, penY, 22, 0, 0);
    penX = 177;
    penY = 200;
    drawTallWideText("Bonus Score  ", penX, penY, 16, 0, 1);
    drawTallWideDigits(std::to_string(bonus), penX, penY, 22, 0, 0);
    // Adds the same 16-bit value that was just shown, so screen and score agree: 10 per second
    // with 25 left adds 250.
    score += static_cast<int32_t>(bonus);
    waitSeconds(3.0f);
    drawScorePanel(0, score);
    restoreRect(under, 157, 75);
}

void showCongratulations() {
    const std::string line1 = "CONGRATULATIONS!!";
    const std::string line2 = "You've played and Mastered";
    const std::string line3 = "      all " + std::to_string(kLastRound) + " Levels of ";
    const std::string line4 = masteredLevelName(gameState.level) + " Zorbelkan!!!    ";
    SavedRect under = saveRect(90, 75, 560, 195);
    drawRaisedBox(75, 90, 120, 470, 1, 1, 15, 8);
    drawGroovedFrame(75, 90, 195, 560, 15, 7, 8);
    int16_t penX = 115;
    int16_t penY = 85;
    drawBlockText(line1, penX, penY, 25, 0, 14, 0);
    penX = 125;
    penY = 125;
    drawWideText(line2, penX, penY, 15, 0, 7);
    penX = 120;
    penY = 145;
    drawWideText(line3, penX, penY, 15, 0, 7);
    penX = 125;
    penY = 165;
    drawWideText(line4, penX, penY, 15, 0, 11);
    waitSeconds(3.0f);
    // Drops keys pressed during the three seconds, so the next screen does not take them as
    // answers.
    flushKeys();
    restoreRect(under, 90, 75);
}
