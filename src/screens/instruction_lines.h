// The text of the instruction reader: 40 lines, 13 to a page; line 40 is never shown.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

constexpr int kInstructionLineCount = 40;
constexpr int kInstructionLinesPerPage = 13;

// Indexed by line number 1..40; element 0 unused. Codes 24 to 27 are the
// arrows of the 8 x 14 character set: up, down, right, left.
extern const std::array<std::string_view, kInstructionLineCount + 1> instructionLines;

// Headings blue, the "more" marks red, the title black, the rest green.
int16_t instructionLineColor(int line);
