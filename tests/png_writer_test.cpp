// Pictures written as PNG: read back with libpng, they hold exactly the
// pixels given, and they are compressed.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/png_writer.h"
#include "platform/screen.h"
#include "support/sim_session.h"

namespace {

// What a PNG held once read back: one 0xRRGGBB value a pixel, rows from the top. Width and height
// stay 0 when the read fails, so the size checks stop a test before it indexes rgb.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    bool palette = false;
};

Decoded decodePng(const std::string& path) {
    Decoded picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    // The file's own format has to be looked at here, because the next line overwrites it with the
    // layout wanted from libpng, which then turns palette indexes into plain RGB.
    picture.palette = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        picture.rgb.push_back((uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2]);
    return picture;
}

TEST(PngWriter, TheScreenReadsBackPixelForPixelInThePalettesColours) {
    TempFolder folder;
    selectGraphicsMode();
    setPaletteEntry(6, 52);
    setPaletteEntry(14, 54);
    // Sixteen bands of 40 columns fill the width of 640, attribute 15 ending at column 639, so no
    // pixel keeps an earlier colour. The dots then break the bands up: k = 20 puts attribute 4 at
    // (100, 70), inside band 2.
    for (int a = 0; a < 16; ++a) fillBox(40 * a, 0, 40 * a + 39, 349, a);
    for (int k = 0; k < 2000; ++k) setPixel((k * 37) % 640, (k * 91) % 350, k % 16);
    std::string path = folder.file("screen.png");
    ASSERT_TRUE(writeScreenPng(path, theCanvas()));
    Decoded picture = decodePng(path);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 350);
    EXPECT_TRUE(picture.palette) << "16 colours go in a palette";
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(picture.rgb[static_cast<size_t>(y) * 640 + x], attributeRgb(pixelAt(x, y))) << x << "," << y;
    // The stored picture was 672,468 bytes; compressed, bands and dots take a few kilobytes.
    EXPECT_LT(std::filesystem::file_size(path), 12000u);
}

// More colours than a palette holds go as RGB, every pixel as given; sizes
// of one pixel and of odd widths work.
TEST(PngWriter, PicturesOfManyColoursAndOddSizesReadBackExactly) {
    TempFolder folder;
    struct Case { int width, height; uint32_t step; };
    for (const Case& c : {Case{1, 1, 0}, Case{3, 5, 0x010203}, Case{257, 3, 0x000101}, Case{300, 200, 0x030507}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        std::vector<uint32_t> rgb(static_cast<size_t>(c.width) * c.height);
        // An odd step gives each pixel its own colour: 257 x 3 makes 771 of them, while 3 x 5
        // makes 15, few enough for a palette. The mask keeps the top byte 0, as decodePng leaves
        // it.
        for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint32_t>(i * c.step + 0x102030) & 0xFFFFFF;
        std::string path = folder.file("picture.png");
        ASSERT_TRUE(writeRgbPng(path, c.width, c.height, rgb));
        Decoded picture = decodePng(path);
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        EXPECT_EQ(picture.rgb, rgb);
    }
    // Noise: a picture larger compressed than the room first tried.
    std::vector<uint32_t> noise(700 * 500);
    uint32_t state = 12345;
    // The shift drops the low bits, which repeat soonest in such a generator, and leaves a 24-bit
    // colour. The fixed start makes the same noise on every run.
    for (uint32_t& pixel : noise) pixel = (state = state * 1664525u + 1013904223u) >> 8;
    std::string path = folder.file("noise.png");
    ASSERT_TRUE(writeRgbPng(path, 700, 500, noise));
    // Shows that the noise did resist compression: its 350,000 pixels are 1,050,000 bytes as RGB.
    EXPECT_GT(std::filesystem::file_size(path), 256u * 1024u);
    EXPECT_EQ(decodePng(path).rgb, noise);
}

TEST(PngWriter, RefusesBadPicturesAndLeavesNothingWhereItCannotWrite) {
    TempFolder folder;
    std::vector<uint32_t> four(4, 0xFFFFFF);
    EXPECT_FALSE(writeRgbPng(folder.file("a.png"), 0, 4, four));
    EXPECT_FALSE(writeRgbPng(folder.file("a.png"), 2, 3, four)) << "pixels do not match the size";
    EXPECT_FALSE(std::filesystem::exists(folder.file("a.png")));
    // Four pixels do fit 2 x 2, so the missing folder is the one reason left to refuse.
    EXPECT_FALSE(writeRgbPng(folder.file("no-such-folder/a.png"), 2, 2, four));
}

// The sim's shot: 640 x 350, each pixel the colour of its attribute, one
// colour for each attribute, as the PGM of the same moment gives them.
TEST(PngWriter, TheSimsShotMatchesItsAttributes) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    SimSession sim(folder.path, {"--seed", "3"});
    sim.send("idle");
    sim.send("key Enter");
    sim.send("run 5");
    ASSERT_EQ(sim.send("shot a.png"), "ok");
    std::vector<uint8_t> attributes = sim.screen();
    ASSERT_EQ(attributes.size(), 640u * 350u);
    Decoded picture = decodePng(folder.file("a.png"));
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 350);
    std::map<int, uint32_t> colourOf;
    std::map<uint32_t, int> attributeOf;
    for (size_t i = 0; i < attributes.size(); ++i) {
        // emplace keeps an entry that is already there, so the first pixel of an attribute fixes
        // its colour and later ones must agree. The second map asks the same the other way round:
        // two attributes sharing one colour would fail there.
        auto [colour, fresh] = colourOf.emplace(attributes[i], picture.rgb[i]);
        ASSERT_EQ(colour->second, picture.rgb[i]) << "pixel " << i;
        auto [attribute, freshToo] = attributeOf.emplace(picture.rgb[i], attributes[i]);
        ASSERT_EQ(attribute->second, attributes[i]) << "pixel " << i;
    }
    // Without this a blank screen, one attribute in one colour, would pass the loop.
    EXPECT_GE(colourOf.size(), 8u);
    EXPECT_EQ(colourOf[0], 0u);
    EXPECT_LT(std::filesystem::file_size(folder.file("a.png")), 20000u);
}

}  // namespace
