#include "draw/frames.h"
#include "draw/lettering.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "screens/dialogs.h"

// The wide cyan box of F2. Any key at all ends the pause: F10 switches no sound
// here and Esc asks nothing.
void showPauseScreen() {
    SavedRect under = saveRect(80, 110, 560, 180);
    drawRaisedBox(110, 80, 70, 480, 3, 3, 15, 8);
    drawGroovedFrame(110, 80, 180, 560, 15, 7, 8);
    int16_t penX = 105;
    int16_t penY = 122;
    drawBlockText("** Game Paused **", penX, penY, 25, 0, 4, 8);
    while (readKeyPress().none()) {
    }
    restoreRect(under, 80, 110);
}
