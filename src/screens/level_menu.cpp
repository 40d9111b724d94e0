/*
 * Runs a modal menu that picks one of three levels. showLevelMenu saves the screen under its box,
 * then loops: the inner loop polls until a key moves the bar or ends the menu, and the outer one
 * redraws the bar after a move. A chosen level goes through applyLevelSettings, the panels are
 * drawn from gameState, and only then is the saved rectangle put back.
 */
#include <array>
#include <string_view>

#include "draw/frames.h"
#include "model/game_state.h"
#include "model/symbol_switch.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "playfield/panels.h"
#include "screens/menu_entries.h"
#include "screens/menus.h"
#include "screens/sound_indicator.h"

namespace {

constexpr int16_t kExitToMenu = 4;
constexpr int16_t kEntries = 4;

// Entries 1 to 3 are the levels of kLevels in their order; element 0 unused.
constexpr std::array<std::string_view, kEntries + 1> kEntryTexts = {
    "",
    "    Novice        ",
    "    Intermediate  ",
    "    Advanced      ",
    "    Exit to Menu  ",
};

constexpr MenuLayout kLayout = {97, 30};

}  // namespace

void showLevelMenu() {
    SavedRect under = saveRect(225, 75, 435, 225);
    // saveRect takes two corners, x before y; drawRaisedBox takes y before x, then height and
    // width. 75 + 150 = 225 and 225 + 210 = 435 give the same rectangle.
    drawRaisedBox(75, 225, 150, 210, 7, 7, 15, 8);
    drawGroovedFrame(75, 225, 225, 435, 15, 7, 8);
    for (int16_t entry = 1; entry <= kEntries; ++entry) drawMenuEntryText(kLayout, entry, kEntryTexts[entry], 8);

    // The bar starts on the level in force.
    int16_t current = gameState.level;
    int16_t previous = current;
    bool escaped = false;
    bool chosen = false;
    while (!chosen) {
        // Erasing has to come first: Home on entry 1 leaves previous and current both 1, and the
        // other order would wipe the bar just drawn.
        eraseMenuBar(kLayout, previous);
        drawMenuBar(kLayout, current);
        bool moved = false;
        while (!moved && !chosen) {
            KeyPress key = readKeyPress();
            if (key.isScan(keys::kUp)) {
                previous = current;
                current = current == 1 ? kEntries : static_cast<int16_t>(current - 1);
                moved = true;
            } else if (key.isScan(keys::kDown)) {
                previous = current;
                current = current == kEntries ? 1 : static_cast<int16_t>(current + 1);
                moved = true;
            } else if (key.isScan(keys::kHome)) {
                previous = current;
                current = 1;
                moved = true;
            } else if (key.isScan(keys::kEnd)) {
                previous = current;
                current = kEntries;
                moved = true;
            } else if (key.isChar(keys::kEnter)) {
                chosen = true;
            } else if (key.isChar(keys::kEsc)) {
                // Entry 4 lies outside the range tested after the loop, so Esc applies no level
                // settings.
                current = kExitToMenu;
                escaped = true;
                chosen = true;
            } else if (key.isScan(keys::kF10)) {
                switchSoundByKey();
            } else if (key.isScan(keys::kF9)) {
                toggleSymbols();
            }
        }
    }

    if (!escaped) flashMenuEntry(kLayout, current, kEntryTexts[current]);
    // Entry 1 takes kLevels[0] and entry 3 takes kLevels[2]; entry 4 leaves the settings alone.
    if (current >= 1 && current <= 3) applyLevelSettings(kLevels[current - 1]);
    // The panels show the level in force before the menu goes, even when it did not change.
    drawLevelPanel(0, gameState.level);
    drawTimerPanel(0);
    drawColorsPanel(1, gameState.colorChangesPerRound);
    waitSeconds(0.2f);
    gameState.timeLimit = gameState.timeLeft;
    restoreRect(under, 225, 75);
}
