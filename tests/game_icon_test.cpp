// The game's icon: crisp pixel art in the game's colours at every size.
#include <gtest/gtest.h>

#include <set>

#include "draw/game_icon.h"
#include "platform/screen.h"

namespace {

TEST(GameIcon, EverySizeIsWholePixelsOfItsArtInTheDefaultColours) {
    std::set<uint32_t> palette;
    // The sixteen default EGA colours are not numbered in a row: 20, the brown, stands in the
    // place of 6, and the bright half is 56 to 63.
    for (int ega : {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}) palette.insert(egaColorRgb(ega));
    for (int size : kGameIconSizes) {
        SCOPED_TRACE(size);
        const std::vector<uint32_t> pixels = gameIconPixels(size);
        // An assertion that ends the test, because the loops below index pixels by size.
        ASSERT_EQ(pixels.size(), static_cast<size_t>(size) * size);
        std::set<uint32_t> used(pixels.begin(), pixels.end());
        for (uint32_t rgb : used) EXPECT_TRUE(palette.count(rgb)) << std::hex << rgb;
        EXPECT_GE(used.size(), 8u) << "blocks of several colours on the board";
        // Enlarged by whole pixels from the 16 or 32 pixel art.
        const int art = size % 32 == 0 ? 32 : 16;
        // Size 48 leaves 16 when divided by 32, so it is the 16 pixel art three times as large: x
        // = 47 must match column 47 * 16 / 48 = 15.
        const std::vector<uint32_t> drawn = gameIconPixels(art);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(pixels[y * size + x], drawn[(y * art / size) * art + x * art / size]) << x << "," << y;
    }
}

TEST(GameIcon, TheArtStandsOnTheBlackBoardInsideItsFrame) {
    const std::vector<uint32_t> large = gameIconPixels(32);
    EXPECT_EQ(large[0], egaColorRgb(63)) << "the grey panel's light corner";
    EXPECT_EQ(large[31 * 32 + 31], egaColorRgb(56)) << "its dark corner";
    EXPECT_EQ(large[4 * 32 + 27], 0u) << "black board above the lower column";
    const std::vector<uint32_t> small = gameIconPixels(16);
    EXPECT_EQ(small[15 * 16 + 8], egaColorRgb(63)) << "the board's light lower edge";
    EXPECT_EQ(small[1 * 16 + 12], 0u) << "black board above the lower column";
}

TEST(GameIcon, DrawingItLeavesTheScreenAsItWas) {
    selectGraphicsMode();
    // A palette entry and a box that differ from the start state, so that drawing on the shared
    // canvas or resetting it would show in the comparison with the copy.
    setPaletteEntry(3, 40);
    fillBox(10, 10, 20, 20, 3);
    const Canvas before = theCanvas();
    gameIconPixels(48);
    EXPECT_EQ(theCanvas().pixels, before.pixels);
    EXPECT_EQ(theCanvas().palette, before.palette);
    EXPECT_TRUE(gameIconPixels(0).empty());
}

}  // namespace
