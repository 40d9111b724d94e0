// The screen in the page: the 640 x 350 attributes in the palette's colours,
// handed over whenever they changed; the page scales them sharply into its
// 4:3 box.
#include <emscripten.h>

#include <array>
#include <cstdint>

#include "platform/screen.h"
#include "platform/web/web_backend.h"

namespace {

uint64_t shownChanges = 0;
bool shownOnce = false;

}  // namespace

EM_JS(void, showPictureInPage, (const uint8_t* pixels, const uint32_t* colors), {
    zorbelkanPage.showPicture(HEAPU8.subarray(pixels, pixels + 640 * 350), HEAPU32.subarray(colors >> 2, (colors >> 2) + 16));
});

void showScreenIfChanged() {
    const Canvas& canvas = theCanvas();
    if (shownOnce && canvas.changes == shownChanges) return;
    std::array<uint32_t, 16> colors{};
    for (int a = 0; a < 16; ++a) colors[a] = attributeRgb(a);
    showPictureInPage(canvas.pixels.data(), colors.data());
    shownChanges = canvas.changes;
    shownOnce = true;
}
