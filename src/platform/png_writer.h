// Pictures of the screen: PNG in the palette's colours, PGM of the attributes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"

// Any picture, 0x00RRGGBB per pixel, rows top to bottom, as the bytes of a
// PNG file (false when it cannot be made).
bool encodeRgbPng(int width, int height, const std::vector<uint32_t>& rgb, std::vector<uint8_t>& png);
// The same written to path as it is named (the sim's shots and the tools,
// which may name a device or a pipe).
bool writeRgbPng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb);
bool writeScreenPng(const std::string& path, const Canvas& canvas);
bool writeScreenPgm(const std::string& path, const Canvas& canvas);
