// The screen in the page: the 640 x 350 attributes turned into the palette's
// colours here, row by row where they changed, and handed over whenever the
// screen changed; the page scales them sharply into its 4:3 box.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/screen.h"
#include "platform/web/web_backend.h"

namespace {

uint64_t shownChanges = 0;
bool shownOnce = false;
std::array<uint8_t, kScreenWidth * kScreenHeight> shownPixels{};
std::array<uint32_t, 16> shownColors{};
// The picture in the page's colours, as ImageData holds them: R, G, B, A
// bytes, so one little-endian word is 0xAABBGGRR.
std::array<uint32_t, kScreenWidth * kScreenHeight> picture{};

uint32_t imageColor(uint32_t rgb) {
    return 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
}

}  // namespace

// The page is told which rows changed (first > last: none, though the game
// drew; the page's followers of the picture still look).
EM_JS(void, showPictureInPage, (const uint32_t* picture, int first, int last), {
    zorbelkanPage.showPicture(HEAPU32.subarray(picture >> 2, (picture >> 2) + 640 * 350), first, last);
});

void showScreenIfChanged() {
    const Canvas& canvas = theCanvas();
    if (shownOnce && canvas.changes == shownChanges) return;
    std::array<uint32_t, 16> colors{};
    for (int a = 0; a < 16; ++a) colors[a] = imageColor(attributeRgb(a));
    bool everyRow = !shownOnce || colors != shownColors;
    int first = kScreenHeight, last = -1;
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* row = canvas.pixels.data() + y * kScreenWidth;
        uint8_t* shownRow = shownPixels.data() + y * kScreenWidth;
        if (!everyRow && std::memcmp(row, shownRow, kScreenWidth) == 0) continue;
        std::memcpy(shownRow, row, kScreenWidth);
        uint32_t* out = picture.data() + y * kScreenWidth;
        for (int x = 0; x < kScreenWidth; ++x) out[x] = colors[row[x] & 0x0F];
        first = std::min(first, y);
        last = y;
    }
    showPictureInPage(picture.data(), first, last);
    shownColors = colors;
    shownChanges = canvas.changes;
    shownOnce = true;
}
