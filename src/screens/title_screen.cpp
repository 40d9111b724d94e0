#include "draw/block_symbols.h"
#include "model/symbol_switch.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "scores/top_ten.h"
#include "screens/menus.h"
#include "screens/screen_text.h"
#include "screens/title_cells.h"

namespace {

// The grey panel opens from the middle of the screen in 31 steps.
void growTitlePanel() {
    for (int u = 0; u <= 30; ++u) {
        int w = 20 + 5 * u;
        int h = u <= 1 ? 3 * u : 3 * u + 2;
        fillBox(319 - w - 1, 176 - h - 1, 319 + w, 176 + h + 1, 7);
        waitSeconds(0.02f);
    }
}

void drawTitlePanelContents(BlockStyle style) {
    drawShadowedTitle(86, 180, "Zorbelkan II", 4, 0);
    int16_t penX = 267;
    int16_t penY = 144;
    drawText8x8("Version 2.0", penX, penY, 7, 0, 1);
    constexpr int16_t kBlockX[3] = {215, 279, 343};
    // The upper row in colours 4 to 6, then the lower in 7 to 9.
    for (int i = 0; i < 3; ++i)
        paintPlayingBlock(168, kBlockX[i], 16, 56, static_cast<BlockColor>(4 + i), style, 0, symbolsOn != 0);
    for (int i = 0; i < 3; ++i)
        paintPlayingBlock(186, kBlockX[i], 16, 56, static_cast<BlockColor>(7 + i), style, 0, symbolsOn != 0);
    drawText8x14At("By the Zorbelkan II team", 240, 231, 7, 1);
    drawText8x8At("Have fun playing!", 265, 246, 7, 1);
}

// Six bands, three across and three down, widen until the screen is black.
void wipeTitleToBlack() {
    for (int s = 0; s <= 52; s += 4) {
        fillBox(14, 76 - s, 620, 88 + s, 0);
        fillBox(14, 176 - s, 620, 176 + s, 0);
        fillBox(14, 264 - s, 620, 276 + s, 0);
        fillBox(148 - s, 0, 148 + s, 340, 0);
        fillBox(319 - s, 0, 319 + s, 340, 0);
        fillBox(490 - s, 0, 490 + s, 340, 0);
        waitSeconds(0.07f);
    }
}

}  // namespace

// The opening animation. It reads no keys: whatever is pressed meanwhile is
// still waiting when the game begins.
void showTitleScreen() {
    BlockStyle style = static_cast<BlockStyle>(static_cast<int>(randomNumber() * 10.0) + 1);
    TitleOrder order = buildTitleOrder();
    paintTitleColors(order, style);
    growTitlePanel();
    drawTitlePanelContents(style);
    waitSeconds(3.0f);
    paintTitleGrey(order, style);
    waitSeconds(1.5f);
    wipeTitleToBlack();
}
