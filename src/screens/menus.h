// The main menu, the level menu, the instructions, the title and the About box.
#pragma once
#include <cstdint>

void showMainMenu(int16_t& menuChoice);
void showLevelMenu();
void showInstructions();
void showTitleScreen();
void showAboutBox();
