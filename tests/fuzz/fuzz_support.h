// What the fuzz targets share: a folder of their own to work in, and an error
// handler that stops a failing step instead of trying it again for ever.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The game raised a run-time error; the harness catches it and goes on.
struct FuzzRuntimeError {
    int16_t errorNumber;
};

// Once per process: a fresh temporary folder becomes the current directory,
// the headless backend is configured and failures throw FuzzRuntimeError.
void setUpFuzzProcess();

void writeWholeFile(const std::string& name, const uint8_t* data, size_t size);
std::string readWholeFileText(const std::string& name);
