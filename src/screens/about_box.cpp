#include "draw/frames.h"
#include "model/symbol_switch.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "screens/menus.h"
#include "screens/screen_text.h"
#include "screens/sound_indicator.h"

// The title, the version and the credits; any key closes the box, F10
// switches the sound on its way out and F9 the symbols.
void showAboutBox() {
    SavedRect under = saveRect(190, 85, 450, 215);
    drawRaisedBox(85, 190, 130, 260, 7, 7, 15, 8);
    drawGroovedFrame(85, 190, 215, 450, 15, 7, 8);
    drawWideTextAt("Zorbelkan II", 235, 93, 15, 0);
    drawText8x8At("<<  V2.0  >>", 272, 110, 8, 0);
    drawText8x8At("Written by the", 265, 135, 8, 2);
    drawText8x14At("Zorbelkan II team", 245, 150, 8, 2);
    drawText8x8At("Good luck!", 275, 170, 8, 2);
    drawText8x8At("Press any key to close", 230, 195, 8, 8);

    KeyPress key;
    do {
        key = readKeyPress();
    } while (key.none());
    if (key.isScan(keys::kF10)) switchSoundByKey();
    if (key.isScan(keys::kF9)) toggleSymbols();
    restoreRect(under, 190, 85);
}
