// The game's icon: a board column of stacked blocks, drawn by the block painter.
#pragma once
#include <cstdint>
#include <vector>

// The icon at size x size pixels, 0x00RRGGBB, rows top to bottom. The art is
// drawn at 16 or 32 pixels (whichever divides the size) and enlarged by
// whole pixels, so that every size stays crisp pixel art.
std::vector<uint32_t> gameIconPixels(int size);

// The sizes the desktop is given.
inline constexpr int kGameIconSizes[] = {16, 32, 48, 64, 128, 256};
