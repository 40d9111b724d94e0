// The board rules: placing, wiping out and completing columns.
#pragma once

// Places the highlighted candidate into the highlighted column.
void placeBlock();
void playCompletionJingle();
// Paints every standing block again as it stands, symbols as the switch says; changes no data.
void repaintBoard();
// Paints all 80 cells blank; changes no data.
void clearBoardDisplay();
