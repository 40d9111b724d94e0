// "zobl.fnt" as any bytes: the font set-up loads it from the current folder,
// then every character code is drawn with the loaded font, so a glyph read
// outside the buffer shows as well as a load that writes past it.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/screen.h"
#include "text/fonts.h"
#include "text/graphics_text.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setUpFuzzProcess();
    selectGraphicsMode();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeWholeFile("zobl.fnt", data, size);
    try {
        setUpFonts();
    } catch (const FuzzRuntimeError& error) {
        // A rejected image is reported as a bad file; nothing else may come of it.
        if (error.errorNumber != 54) __builtin_trap();
        return 0;
    }
    std::string allCodes(256, ' ');
    for (int c = 0; c < 256; ++c) allCodes[c] = static_cast<char>(c);
    int16_t penX = -4, penY = 10;
    drawTextFont16(fontImageLocation, allCodes, penX, penY, 3, 1, 15);
    return 0;
}
