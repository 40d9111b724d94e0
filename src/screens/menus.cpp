#include "screens/menus.h"

#include "platform/keyboard.h"

// Not drawn yet: Enter starts the game.
void showMainMenu(int16_t& menuChoice) {
    while (!readKeyPress().isChar(keys::kEnter)) {
    }
    menuChoice = 1;
}
void showLevelMenu() {}
void showInstructions() {}
void showTitleScreen() {}
void showAboutBox() {}
