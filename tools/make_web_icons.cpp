// Writes the web app's icons, drawn by the block painter as the desktop's are,
// as binary PPM files for tools/ppm_to_png.py: FOLDER/icon-192.ppm,
// FOLDER/icon-512.ppm and FOLDER/icon-maskable-512.ppm. A maskable icon may
// be cut to any shape inside the middle circle of four fifths of its side, so
// there the art stands smaller, on black (the page's and the app's background).
// Usage: make_web_icons FOLDER
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "draw/game_icon.h"

namespace {

bool writePpm(const std::string& file, int size, const std::vector<uint32_t>& pixels) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return false;
    std::fprintf(out, "P6\n%d %d\n255\n", size, size);
    for (uint32_t rgb : pixels) {
        const unsigned char bytes[3] = {static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                                        static_cast<unsigned char>(rgb)};
        std::fwrite(bytes, 1, 3, out);
    }
    return std::fclose(out) == 0;
}

// The art 288 pixels wide (its corners just inside the safe circle of a 512 icon) in the middle.
std::vector<uint32_t> maskableIcon(int size, int artSize) {
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, 0x000000);
    const std::vector<uint32_t> art = gameIconPixels(artSize);
    const int at = (size - artSize) / 2;
    for (int y = 0; y < artSize; ++y)
        for (int x = 0; x < artSize; ++x)
            pixels[static_cast<size_t>(y + at) * size + x + at] = art[static_cast<size_t>(y) * artSize + x];
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_web_icons FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool written = writePpm(folder + "/icon-192.ppm", 192, gameIconPixels(192)) &&
                         writePpm(folder + "/icon-512.ppm", 512, gameIconPixels(512)) &&
                         writePpm(folder + "/icon-maskable-512.ppm", 512, maskableIcon(512, 288));
    if (!written) {
        std::fprintf(stderr, "make_web_icons: cannot write the icons in %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
