/*
 * Shows the five-entry main menu, lets keys move a bar through it and carries out the choice.
 * showMainMenu draws the box and calls readMenuKey, which changes the current entry and reports
 * whether to go on, accept or leave. The result goes back through menuChoice, the menu is taken
 * off the screen, and a switch then opens the matching screen or ends the program.
 */
#include <array>
#include <string_view>

#include "draw/frames.h"
#include "model/symbol_switch.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "playfield/legend.h"
#include "screens/menu_entries.h"
#include "screens/menus.h"
#include "screens/sound_indicator.h"

namespace {

// These numbers index kEntryTexts, place the entries on the screen and are the values handed back
// in menuChoice, so they must keep the order of the texts.
constexpr int16_t kStart = 1, kLevel = 2, kInstructions = 3, kAbout = 4, kExit = 5;
constexpr int16_t kEntries = 5;

// Indexed by entry number; element 0 unused.
constexpr std::array<std::string_view, kEntries + 1> kEntryTexts = {
    "",
    "    Start            ",
    "    Level            ",
    "    Game Instructions",
    "    About Zorbelkan  ",
    "    Exit             ",
};

constexpr MenuLayout kLayout = {87, 20};
constexpr int16_t kHelpItem = 1;
constexpr int16_t kQuitItem = 4;

enum class MenuKey { Move, Choose, Escape };

// Polls until a key of the menu arrives and applies it to the current entry.
// F10 switches the sound, F9 the symbols, and polling goes on.
MenuKey readMenuKey(int16_t& current) {
    for (;;) {
        KeyPress key = readKeyPress();
        if (key.isScan(keys::kUp)) {
            current = current == 1 ? kEntries : static_cast<int16_t>(current - 1);
            return MenuKey::Move;
        }
        if (key.isScan(keys::kDown)) {
            current = current == kEntries ? 1 : static_cast<int16_t>(current + 1);
            return MenuKey::Move;
        }
        if (key.isScan(keys::kHome)) {
            current = 1;
            return MenuKey::Move;
        }
        if (key.isScan(keys::kEnd)) {
            current = kEntries;
            return MenuKey::Move;
        }
        if (key.isChar(keys::kEnter)) {
            if (current == kInstructions) drawLegendItem(1, kHelpItem);
            return MenuKey::Choose;
        }
        if (key.isScan(keys::kF1)) {
            // F1 works from any entry, so current has to move here for the flash and menuChoice to
            // name the instructions.
            current = kInstructions;
            drawLegendItem(1, kHelpItem);
            return MenuKey::Choose;
        }
        if (key.isChar(keys::kEsc)) {
            drawLegendItem(1, kQuitItem);
            return MenuKey::Escape;
        }
        if (key.isScan(keys::kF10)) switchSoundByKey();
        if (key.isScan(keys::kF9)) toggleSymbols();
    }
}

}  // namespace

void showMainMenu(int16_t& menuChoice) {
    SavedRect under = saveRect(225, 75, 435, 193);
    drawRaisedBox(75, 225, 118, 210, 7, 7, 15, 8);
    drawGroovedFrame(75, 225, 193, 435, 15, 7, 8);
    for (int16_t entry = 1; entry <= kEntries; ++entry) drawMenuEntryText(kLayout, entry, kEntryTexts[entry], 8);

    // menuChoice is input too: it must hold 1 to 5 on entry, since it places the bar and, when
    // Enter comes first, picks the text to flash.
    int16_t current = menuChoice;
    MenuKey key = MenuKey::Move;
    while (key == MenuKey::Move) {
        int16_t previous = current;
        drawMenuBar(kLayout, current);
        key = readMenuKey(current);
        // This runs after the last key as well: F1 on entry 1 moves the bar from 1 to 3 before the
        // flash. On Enter both numbers are equal, and drawing after erasing keeps the bar.
        eraseMenuBar(kLayout, previous);
        drawMenuBar(kLayout, current);
    }

    if (key == MenuKey::Choose) {
        flashMenuEntry(kLayout, current, kEntryTexts[current]);
        menuChoice = current;
    } else {
        // Esc shares the Exit case of the switch but skips the flash.
        menuChoice = kExit;
    }
    // The menu must be gone before the switch, or showLevelMenu would save it as part of its
    // background.
    restoreRect(under, 225, 75);

    switch (menuChoice) {
        case kStart:
            break;
        case kLevel:
            showLevelMenu();
            break;
        case kInstructions:
            showInstructions();
            drawLegendItem(0, kHelpItem);
            break;
        case kAbout:
            showAboutBox();
            break;
        case kExit:
            endProgram();
    }
}
