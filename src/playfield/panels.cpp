/*
 * Draws the status panels around the current game values. Four of them share one routine fed by a
 * constant row of positions and colours, while the level and percentage panels have layouts of
 * their own. The time and round are read from gameState, and the other values come from the
 * caller. Each call wipes the value box before writing, so a value can be refreshed without
 * redrawing the frame.
 */
#include "playfield/panels.h"

#include "draw/frames.h"
#include "playfield/panel_text.h"
#include "text/fonts.h"
#include "text/graphics_text.h"

namespace {

constexpr int16_t kStatusY = 290;
constexpr int16_t kLegendY = 320;
constexpr int16_t kTextY = 295;

// The sunken and raised frames differ only in the order of the two edge colours, 8 and 15.
void drawSunkenFrame(int16_t y, int16_t x, int16_t width) { drawBevelFrame(y, x, 20, width, 8, 15); }
void drawRaisedFrame(int16_t y, int16_t x, int16_t width) { drawBevelFrame(y, x, 20, width, 15, 8); }

// Paints the value box in the panel grey, which wipes the old value.
void wipeValueBox(int16_t x, int16_t y, int16_t height, int16_t width) {
    drawRaisedBox(y, x, height, width, 7, 7, 7, 7);
}

// Label, value box and value of the status panels that have both.
struct LabelledPanel {
    // Both offsets count from where the label leaves the pen, not from frameX or labelX.
    int16_t frameX, frameWidth;
    const char* label;
    int16_t labelX, labelAdvance, labelColor;
    int16_t boxOffset, boxWidth;
    int16_t valueOffset, valueAdvance;
};

// For the timer the label starts at 30 and its six characters advance 8 each, leaving the pen at
// 78; the offset of 2 puts box and value at 80. Changing a label's text or advance therefore moves
// its value too.
void drawLabelledPanel(const LabelledPanel& panel, int16_t withFrame, const std::string& value) {
    if (withFrame == 1) drawSunkenFrame(kStatusY, panel.frameX, panel.frameWidth);
    int16_t penX = panel.labelX;
    int16_t penY = kTextY;
    drawText8x14(panel.label, penX, penY, panel.labelAdvance, 0, panel.labelColor);
    wipeValueBox(static_cast<int16_t>(penX + panel.boxOffset), kTextY, 12, panel.boxWidth);
    int16_t valueX = static_cast<int16_t>(penX + panel.valueOffset);
    int16_t valueY = kTextY;
    drawTextFont16(fontImageLocation, value, valueX, valueY, panel.valueAdvance, 0, 0);
}

// Box widths follow the longest usual text: four timer characters at 10 pixels need 40, three
// colour digits 30 and five score digits 50. A wider value would run past the part that gets
// wiped.
constexpr LabelledPanel kTimer = {20, 105, "Timer ", 30, 8, 1, 2, 40, 2, 10};
constexpr LabelledPanel kRound = {145, 90, "Round", 155, 9, 4, 6, 26, 4, 9};
constexpr LabelledPanel kColors = {405, 95, "Colors", 415, 8, 2, 0, 30, 0, 10};
constexpr LabelledPanel kScore = {515, 105, "Score ", 521, 8, 1, 0, 50, 0, 10};

constexpr int16_t kBarY = 325;
constexpr int16_t kBarX = 310;

}  // namespace

void drawTimerPanel(int16_t withFrame) { drawLabelledPanel(kTimer, withFrame, timerText(gameState.timeLeft)); }

void drawRoundPanel(int16_t withFrame) { drawLabelledPanel(kRound, withFrame, rightAligned3(gameState.round)); }

void drawColorsPanel(int16_t withFrame, int16_t count) { drawLabelledPanel(kColors, withFrame, rightAligned3(count)); }

void drawScorePanel(int16_t withFrame, int32_t score) { drawLabelledPanel(kScore, withFrame, scoreText(score)); }

void drawLevelPanel(int16_t withFrame, Level level) {
    if (withFrame == 1) drawRaisedFrame(kStatusY, 260, 125);
    // Twelve characters of 8 pixels run from 277 to 373, inside the wiped 270 to 380.
    wipeValueBox(270, kTextY, 12, 110);
    int16_t penX = 277;
    int16_t penY = kTextY;
    drawText8x14(levelName(level), penX, penY, 8, 0, 4);
}

// The bar is only ever painted over; only the frame repaints its trough, so a
// shorter bar needs the frame drawn first.
void drawPercentPanel(int16_t withFrame, int16_t blocks) {
    if (withFrame == 1) {
        drawRaisedFrame(kLegendY, 260, 125);
        // The trough is 70 wide, the same as percentBarLength(100), so a full bar covers it
        // exactly.
        drawRaisedBox(kBarY, kBarX, 10, 70, 7, 7, 8, 15);
    }
    wipeValueBox(265, 323, 14, 40);
    int16_t penX = 265;
    int16_t penY = 325;
    drawTextFont16(fontImageLocation, percentText(blocks), penX, penY, 10, 0, 4);
    const int16_t pct = percentFull(blocks);
    // Up to 5 per cent no bar is drawn: 4 blocks are 5 per cent and show none, 5 blocks are 6 per
    // cent and show 4 pixels.
    if (pct > 5) drawRaisedBox(kBarY, kBarX, 10, percentBarLength(pct), 4, 4, 8, 8);
}
