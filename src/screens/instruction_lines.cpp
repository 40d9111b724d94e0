/*
 * Holds the text of the instruction reader as one flat array and picks each line's colour from its
 * number alone. Text and colours must therefore change together, since an inserted line shifts all
 * later numbers.
 */
#include "screens/instruction_lines.h"

// Each page needs exactly 13 entries, so pages start at 1, 14 and 27. The arrow codes stand in
// literals of their own because a hex escape takes in any hex digits that follow it.
const std::array<std::string_view, kInstructionLineCount + 1> instructionLines = {
    "",
    // Page 1
    "             Zorbelkan II",
    "Object:",
    "",
    "Fill all columns with non-matching blocks",
    "before the timer runs out.",
    "",
    "Each round of play must successfully be",
    "mastered before entering the next round.",
    "",
    "If a matching block is played in a column,",
    "then the column is wiped out.",
    "                                   [more " "\x19" "]",
    "",
    // Page 2
    "Play:",
    "",
    "Use the [" "\x1b" "] [" "\x1a" "] keys to move the cursor for",
    "the bottom columns.  The [Space Bar] [Home]",
    "[PgUp] keys move the top row cursor.",
    "",
    "Use the [Enter] [" "\x18" "] or [" "\x19" "] keys",
    "to select the hi-lighted top block for play.",
    "",
    "Once selected, the block is placed in the",
    "hi-lighted column.",
    "                                 [" "\x18" " more " "\x19" "]",
    "",
    // Page 3
    "Play: (cont)",
    "",
    " [F3] or [C] - Changes colors displayed in",
    "               the Top Selection Box.  ",
    "               Novice:  20 color changes",
    "         Intermediate:  15",
    "             Advanced:  10",
    "",
    " [F2] - Pause Game    [F10] - Sound Toggle",
    "",
    "[ESC] - Quit game ",
    "                                 [" "\x18" " more]",
    "",
    // Never shown
    "",
};

int16_t instructionLineColor(int line) {
    if (line == 1) return 0;
    if (line == 2 || line == 14 || line == 27) return 1;
    // The "more" mark is the twelfth line of each page, so its numbers lie 13 apart: 12, 25 and
    // 38.
    if (line == 12 || line == 25 || line == 38) return 4;
    return 2;
}
