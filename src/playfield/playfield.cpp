/*
 * Composes the playing screen from the panel and legend painters, and draws or clears the
 * selection box at the top. The grey bottom panel has to be painted before the status panels and
 * legend items that lie on it.
 */
#include "playfield/playfield.h"

#include "draw/frames.h"
#include "playfield/legend.h"
#include "playfield/panels.h"

void drawPlayfield(int16_t colorChangesLeft, int32_t score, Level level) {
    for (int16_t column = 1; column <= kColumns; ++column) drawColumnCursor(column, 8);
    drawRaisedBox(280, 0, 68, 639, 7, 7, 15, 8);
    drawGroovedFrame(280, 0, 349, 639, 15, 7, 8);
    drawTimerPanel(1);
    drawColorsPanel(1, colorChangesLeft);
    drawScorePanel(1, score);
    drawLevelPanel(1, level);
    for (int16_t item = 1; item <= 4; ++item) drawLegendItem(0, item);
    drawPercentPanel(1, 0);
    drawRoundPanel(1);
}

void drawSelectionPanel(int16_t mode) {
    if (mode == 1) {
        drawRaisedBox(25, 200, 40, 250, 7, 7, 15, 8);
        drawGroovedFrame(25, 200, 65, 450, 15, 7, 8);
    } else if (mode == 0) {
        drawRaisedBox(25, 200, 40, 250, 0, 0, 0, 0);
    } else if (mode == -1) {
        // Inset by 5 pixels on each side, 205 to 445 within 200 to 450, so the border is left
        // standing.
        drawRaisedBox(30, 205, 30, 240, 7, 7, 7, 7);
    }
}
