// Pictures of the screen: PNG in the palette's colours, PGM of the attributes.
#pragma once
#include <string>

#include "platform/screen.h"

bool writeScreenPng(const std::string& path, const Canvas& canvas);
bool writeScreenPgm(const std::string& path, const Canvas& canvas);
