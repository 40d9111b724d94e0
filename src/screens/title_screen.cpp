#include <array>

#include "draw/block_symbols.h"
#include "model/symbol_switch.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "scores/top_ten.h"
#include "screens/menus.h"
#include "screens/screen_text.h"
#include "screens/title_cells.h"

namespace {

// A box by its corners, both included.
struct Box {
    int left, top, right, bottom;
};

// Fills what `now` covers beyond `before`, which lies inside it and holds the
// colour already: the boxes of the panel and of the wipe only grow, and
// nothing of another colour is drawn between their steps, so painting the
// whole box again would leave the very same pixels, at many times the cost.
void fillGrowth(const Box& before, const Box& now, int color) {
    if (now.top < before.top) fillBox(now.left, now.top, now.right, before.top - 1, color);
    if (now.bottom > before.bottom) fillBox(now.left, before.bottom + 1, now.right, now.bottom, color);
    if (now.left < before.left) fillBox(now.left, before.top, before.left - 1, before.bottom, color);
    if (now.right > before.right) fillBox(before.right + 1, before.top, now.right, before.bottom, color);
}

void fillWholeBox(const Box& box, int color) { fillBox(box.left, box.top, box.right, box.bottom, color); }

// The grey panel opens from the middle of the screen in 31 steps.
void growTitlePanel() {
    Box before{};
    for (int u = 0; u <= 30; ++u) {
        int w = 20 + 5 * u;
        int h = u <= 1 ? 3 * u : 3 * u + 2;
        const Box now = {319 - w - 1, 176 - h - 1, 319 + w, 176 + h + 1};
        if (u == 0)
            fillWholeBox(now, 7);
        else
            fillGrowth(before, now, 7);
        before = now;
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
    auto bandsAt = [](int s) {
        return std::array<Box, 6>{{{14, 76 - s, 620, 88 + s},
                                   {14, 176 - s, 620, 176 + s},
                                   {14, 264 - s, 620, 276 + s},
                                   {148 - s, 0, 148 + s, 340},
                                   {319 - s, 0, 319 + s, 340},
                                   {490 - s, 0, 490 + s, 340}}};
    };
    for (int s = 0; s <= 52; s += 4) {
        const std::array<Box, 6> now = bandsAt(s), before = bandsAt(s - 4);
        for (size_t band = 0; band < now.size(); ++band) {
            if (s == 0)
                fillWholeBox(now[band], 0);
            else
                fillGrowth(before[band], now[band], 0);
        }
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
