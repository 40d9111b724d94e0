#include "platform/png_writer.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    // A picture cut short is worse than none (but a device is no picture).
    std::error_code ignored;
    if (!ok && std::filesystem::is_regular_file(path, ignored)) {
        int error = errno;
        std::remove(path.c_str());
        errno = error;
    }
    return ok;
}

// libpng's simplified writer, into memory: it reports its errors in the
// image record instead of jumping out of our code. A first try into room
// that fits every screen of the game; a picture that needs more is written
// again into as much as it asked for.
bool encodePng(png_image& image, const void* pixels, const void* colormap, std::vector<uint8_t>& png) {
    png_alloc_size_t size = 256 * 1024;
    png.resize(size);
    bool ok = png_image_write_to_memory(&image, png.data(), &size, 0, pixels, 0, colormap) != 0;
    if (!ok && size > png.size()) {
        png_image_free(&image);
        image.warning_or_error = 0;
        png.resize(size);
        ok = png_image_write_to_memory(&image, png.data(), &size, 0, pixels, 0, colormap) != 0;
    }
    png_image_free(&image);
    png.resize(ok ? size : 0);
    return ok;
}

// The distinct colours of a picture, in order of first use, or nothing when
// there are more than a palette holds.
std::vector<uint32_t> paletteOf(const std::vector<uint32_t>& rgb) {
    std::vector<uint32_t> palette;
    uint32_t last = ~0u;
    for (uint32_t pixel : rgb) {
        pixel &= 0xFFFFFFu;
        if (pixel == last) continue;
        last = pixel;
        if (std::find(palette.begin(), palette.end(), pixel) != palette.end()) continue;
        if (palette.size() == 256) return {};
        palette.push_back(pixel);
    }
    return palette;
}

// Pictures of few colours (every screen of the game) are written with a
// palette, at as few bits a pixel as it needs; others as 8-bit RGB.
bool encodeRgb(int width, int height, const std::vector<uint32_t>& rgb, std::vector<uint8_t>& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    std::vector<uint32_t> palette = paletteOf(rgb);
    if (!palette.empty()) {
        std::vector<uint8_t> colormap;
        for (uint32_t color : palette) colormap.insert(colormap.end(), {uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color)});
        std::vector<uint8_t> indices(rgb.size());
        size_t last = 0;
        for (size_t i = 0; i < rgb.size(); ++i) {
            uint32_t pixel = rgb[i] & 0xFFFFFFu;
            if (palette[last] != pixel) last = std::find(palette.begin(), palette.end(), pixel) - palette.begin();
            indices[i] = static_cast<uint8_t>(last);
        }
        image.format = PNG_FORMAT_RGB_COLORMAP;
        image.colormap_entries = static_cast<png_uint_32>(palette.size());
        return encodePng(image, indices.data(), colormap.data(), png);
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(rgb.size() * 3);
    for (uint32_t pixel : rgb) bytes.insert(bytes.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)});
    image.format = PNG_FORMAT_RGB;
    return encodePng(image, bytes.data(), nullptr, png);
}

}  // namespace

bool encodeRgbPng(int width, int height, const std::vector<uint32_t>& rgb, std::vector<uint8_t>& png) {
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height) return false;
    return encodeRgb(width, height, rgb, png);
}

bool writeRgbPng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb) {
    std::vector<uint8_t> png;
    return encodeRgbPng(width, height, rgb, png) && writeBytes(path, png);
}

bool writeScreenPng(const std::string& path, const Canvas& canvas) {
    std::vector<uint32_t> rgb(canvas.pixels.size());
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = egaColorRgb(canvas.palette[canvas.pixels[i] & 15]);
    return writeRgbPng(path, kScreenWidth, kScreenHeight, rgb);
}

bool writeScreenPgm(const std::string& path, const Canvas& canvas) {
    std::string head = "P5\n640 350\n15\n";
    std::vector<uint8_t> bytes(head.begin(), head.end());
    bytes.insert(bytes.end(), canvas.pixels.begin(), canvas.pixels.end());
    return writeBytes(path, bytes);
}
