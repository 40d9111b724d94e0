/*
 * Lends the game fonts that spell their own codes and reads drawn text back from the pixels.
 */
#include "support/code_font.h"

#include "platform/screen.h"
#include "text/fonts.h"
#include "text/graphics_text.h"

void CodeFonts::install() {
    // Only the address is handed over, so this object must outlive the drawing.
    fontImageLocation = font16.data();
    keepRomFont14Location(font14.data());
}

std::string readCodeText(int x, int y, int n, int dx, int color) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        int code = 0;
        // The leftmost pixel is the high bit: 01000001 gives 65, 'A'.
        for (int k = 0; k < 8; ++k) code = code << 1 | (pixelAt(x + i * dx + k, y) == color ? 1 : 0);
        text.push_back(static_cast<char>(code));
    }
    return text;
}
