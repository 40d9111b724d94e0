/*
 * Asks a yes-or-no question in a small modal box. askYesNo saves the screen, draws the prompt and
 * both buttons, then polls keys, keeping the answer and the underline in step. Each way out of the
 * loop flashes the button of the final answer before the saved screen returns.
 */
#include "draw/frames.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "screens/dialogs.h"
#include "screens/screen_text.h"

namespace {

constexpr int16_t kButtonFace = 7;
constexpr int16_t kButtonY = 105;
constexpr int16_t kYesButtonX = 257;
constexpr int16_t kNoButtonX = 342;

// The x positions are absolute, not relative to boxX, so moving a button means changing all four.
struct Button {
    int16_t boxX;
    const char* word;
    int16_t wordX;
    int16_t underlineFromX;
    int16_t underlineToX;
};
constexpr Button kYes = {kYesButtonX, "Yes", 262, 264, 307};
constexpr Button kNo = {kNoButtonX, "No", 357, 357, 387};

void drawButton(const Button& button, int16_t topLeftColor, int16_t bottomRightColor) {
    drawRaisedBox(kButtonY, button.boxX, 25, 55, kButtonFace, kButtonFace, topLeftColor, bottomRightColor);
}

void drawWord(const Button& button, int16_t color) { drawWideTextAt(button.word, button.wordX, 110, 16, color); }

void drawUnderline(const Button& button, int16_t color) {
    drawLine(button.underlineFromX, 123, button.underlineToX, 123, color);
}

// The current answer is underlined in the option colour; the other underline
// is painted in the button face and so disappears.
void drawUnderlines(int16_t answer, int16_t optionColor) {
    drawUnderline(kYes, answer != 0 ? optionColor : kButtonFace);
    drawUnderline(kNo, answer != 0 ? kButtonFace : optionColor);
}

// The chosen button is shown pressed, with its word and underline in yellow,
// then raised again.
void flashButton(const Button& button) {
    // The box goes first because word and underline lie on its face; they are drawn again after
    // each change of the box.
    drawButton(button, 8, 15);
    drawWord(button, 14);
    drawUnderline(button, 14);
    waitSeconds(0.2f);
    drawButton(button, 15, 8);
    drawWord(button, 2);
    drawUnderline(button, 2);
    waitSeconds(0.2f);
}

}  // namespace

// defaultAnswer should be 0 or 1, as Enter hands it back unchanged if no other key came first.
// After Esc the answer is also the default, so only escaped tells the two apart. The prompt is not
// wrapped: from x 237 at 16 pixels a character, 11 characters fit before the frame at 427.
void askYesNo(const std::string& prompt, int16_t promptColor, int16_t optionColor, int16_t& escaped,
              int16_t defaultAnswer, int16_t& answer) {
    SavedRect under = saveRect(227, 75, 427, 140);
    drawRaisedBox(75, 227, 65, 200, 7, 7, 15, 8);
    drawGroovedFrame(75, 227, 140, 427, 15, 7, 8);
    drawButton(kYes, 15, 8);
    drawButton(kNo, 15, 8);
    drawWideTextAt(prompt, 237, 85, 16, promptColor);
    drawWord(kYes, optionColor);
    drawWord(kNo, optionColor);
    drawUnderline(defaultAnswer != 0 ? kYes : kNo, optionColor);
    escaped = 0;
    answer = defaultAnswer;

    for (;;) {
        KeyPress key = readKeyPress();
        if (key.isScan(keys::kLeft) || key.isScan(keys::kRight)) {
            // With two buttons, Left and Right both mean the other one: 0 becomes 1, and 1 becomes
            // 0.
            answer = static_cast<int16_t>((answer + 1) % 2);
            drawUnderlines(answer, optionColor);
        } else if (key.isChar(keys::kEnter)) {
            break;
        } else if (key.upperChar() == 'Y') {
            answer = 1;
            drawUnderlines(answer, optionColor);
            break;
        } else if (key.upperChar() == 'N') {
            answer = 0;
            drawUnderlines(answer, optionColor);
            break;
        } else if (key.isChar(keys::kEsc)) {
            escaped = 1;
            // Arrow moves are dropped: with default 1, Right and then Esc gives 1 again, and the
            // underline moves back before the flash.
            answer = defaultAnswer;
            drawUnderlines(answer, optionColor);
            break;
        }
    }

    flashButton(answer != 0 ? kYes : kNo);
    restoreRect(under, 227, 75);
}
