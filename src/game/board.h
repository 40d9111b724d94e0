// The board rules: placing, wiping out and completing columns.
#pragma once

// Places the highlighted candidate into the highlighted column.
void placeBlock();
void playCompletionJingle();
// Paints all 80 cells blank; changes no data.
void clearBoardDisplay();
