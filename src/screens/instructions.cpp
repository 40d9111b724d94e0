#include "draw/frames.h"
#include "model/symbol_switch.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "screens/instruction_lines.h"
#include "screens/menus.h"
#include "screens/screen_text.h"
#include "screens/sound_indicator.h"

namespace {

// Page k is on the screen when lineCounter is 13 k; past 30 means page 3.
constexpr int16_t kLastPageShown = 30;

// Clears the page area and draws the 13 lines after lineCounter.
void drawInstructionPage(int16_t& lineCounter) {
    drawRaisedBox(70, 130, 155, 390, 7, 7, 7, 7);
    for (int16_t row = 1; row <= kInstructionLinesPerPage; ++row) {
        ++lineCounter;
        // Rows are 12 pixels apart in a 14-pixel font; the text has no
        // background, so neighbouring rows do not wipe each other.
        drawText8x14At(instructionLines[lineCounter], 155, static_cast<int16_t>(65 + 12 * row), 8,
                       instructionLineColor(lineCounter));
    }
}

}  // namespace

void showInstructions() {
    SavedRect under = saveRect(125, 65, 525, 230);
    drawRaisedBox(65, 125, 165, 400, 7, 7, 15, 8);
    drawGroovedFrame(65, 125, 230, 525, 15, 7, 8);
    int16_t lineCounter = 0;

    bool open = true;
    while (open) {
        drawInstructionPage(lineCounter);
        bool nextPage = false;
        while (!nextPage && open) {
            KeyPress key = readKeyPress();
            if (key.isScan(keys::kUp) || key.isScan(keys::kPgUp)) {
                lineCounter = static_cast<int16_t>(lineCounter - 26);
                if (lineCounter < 0) lineCounter = 0;
                nextPage = true;
            } else if (key.isScan(keys::kDown) || key.isScan(keys::kPgDn) || key.isChar(keys::kEnter) ||
                       key.isChar(keys::kSpace)) {
                if (lineCounter > kLastPageShown) open = false;
                nextPage = true;
            } else if (key.isScan(keys::kHome)) {
                lineCounter = 0;
                nextPage = true;
            } else if (key.isScan(keys::kEnd)) {
                if (lineCounter > kLastPageShown) {
                    open = false;
                } else {
                    lineCounter = 26;
                    nextPage = true;
                }
            } else if (key.isChar(keys::kEsc)) {
                open = false;
            } else if (key.isScan(keys::kF10)) {
                switchSoundByKey();
            } else if (key.isScan(keys::kF9)) {
                toggleSymbols();  // the round shows them once the instructions close
            }
        }
    }
    restoreRect(under, 125, 65);
}
