// Names between the game's UTF-8 strings and Windows' UTF-16 ones.
#pragma once
#include <string>

std::wstring wideText(const std::string& text);
std::string narrowText(const std::wstring& text);
