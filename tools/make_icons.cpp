// Writes the game's icon at every desktop size as FOLDER/NxN/apps/NAME.png,
// the layout of an icon theme such as hicolor.
// Usage: make_icons FOLDER NAME
#include <cstdio>
#include <filesystem>
#include <string>

#include "draw/game_icon.h"
#include "platform/png_writer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icons FOLDER NAME\n");
        return 2;
    }
    for (int size : kGameIconSizes) {
        const std::string side = std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string file = (folder / (std::string(argv[2]) + ".png")).string();
        if (error || !writeRgbPng(file, size, size, gameIconPixels(size))) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
