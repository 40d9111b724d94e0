#include "draw/blocks.h"

// Not painted yet.
void paintBlock(int16_t, int16_t, int16_t, int16_t, BlockColor, BlockStyle, int16_t) {}
BlockStyle blockStyleFor(Level level, BlockColor color, int16_t round) {
    return static_cast<BlockStyle>(level == 3 && color != 12 ? round + 11 : round);
}
