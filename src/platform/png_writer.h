// Pictures of the screen: PNG in the palette's colours, PGM of the attributes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"

// Any picture, 0x00RRGGBB per pixel, rows top to bottom.
bool writeRgbPng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb);
bool writeScreenPng(const std::string& path, const Canvas& canvas);
bool writeScreenPgm(const std::string& path, const Canvas& canvas);
