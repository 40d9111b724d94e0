/*
 * Draws, repaints and highlights three colour candidates. A fresh draw stores its colours in
 * topBox.topColors before painting, so that a later repaint or highlight move shows the same ones.
 * Both full paints take the highlighted slot from gameState.topCursor, while moveTopHighlight
 * trusts the slots it is given and leaves topCursor unwritten.
 */
#include "game/top_selection.h"

#include "draw/block_symbols.h"
#include "draw/blocks.h"
#include "draw/frames.h"
#include "model/game_state.h"
#include "model/symbol_switch.h"
#include "platform/clock.h"

namespace {

int16_t candidateX(int16_t slot) { return static_cast<int16_t>(225 + 75 * (slot - 1)); }
// Ten to the left of the candidate: slot 2 has its plate at 290 and its block at 300.
int16_t plateX(int16_t slot) { return static_cast<int16_t>(215 + 75 * (slot - 1)); }

void paintCandidate(int16_t slot, int16_t round, int16_t holeColor) {
    const BlockColor color = topBox.topColors[slot];
    paintPlayingBlock(38, candidateX(slot), 16, 56, color, blockStyleFor(gameState.level, color, round), holeColor,
                      symbolsOn != 0);
}

// The cast drops the fraction, so 0.37 gives colour 3.
BlockColor randomColor() { return static_cast<BlockColor>(randomNumber() * 10.0f); }

}  // namespace

// Three different colours; they may repeat the ones they replace.
void drawTopSelectionBox() {
    for (int16_t slot = 1; slot <= 3; ++slot) {
        BlockColor color = randomColor();
        // A redrawn colour may match another earlier slot, so each redraw is compared with all of
        // them again.
        for (bool taken = true; taken;) {
            taken = false;
            for (int16_t before = 1; before < slot; ++before) taken = taken || topBox.topColors[before] == color;
            if (taken) color = randomColor();
        }
        topBox.topColors[slot] = color;
        paintCandidate(slot, gameState.round, slot == gameState.topCursor ? 8 : 7);
    }
}

void repaintTopSelectionBox() {
    for (int16_t slot = 1; slot <= 3; ++slot)
        paintCandidate(slot, gameState.round, slot == gameState.topCursor ? 8 : 7);
}

// The plate behind the highlighted slot is a dark sunken box; leaving a slot
// paints its plate in the panel grey.
void moveTopHighlight(int16_t fromSlot, int16_t toSlot, int16_t round) {
    // Each plate goes down before the block that stands on it.
    drawRaisedBox(32, plateX(fromSlot), 26, 76, 7, 7, 7, 7);
    paintCandidate(fromSlot, round, 7);
    drawRaisedBox(32, plateX(toSlot), 26, 76, 8, 8, 8, 15);
    paintCandidate(toSlot, round, 8);
}
