// Draws what the drawing code paints into PNG sheets, for looking at by eye:
//
//   gallery OUT_FOLDER      (run in a folder holding zobl.fnt)
//
// gallery-blocks.png      every style 1..22 (rows) in colours 0..9, 11, 12 (columns), on black
// gallery-holes.png       styles 12..16 in every colour with hole colours 0, 7 and 8
// gallery-frames.png      the three framed shapes, four times enlarged
// gallery-groove-corners.png  the corners of a grooved panel, twelve times enlarged
// gallery-text-8x8.png, gallery-text-8x14.png, gallery-text-zobl.png
//                         every glyph through the text operations, four times enlarged
// gallery-lettering.png   a sample of each large lettering, twice enlarged
//
// Each picture is drawn on the game's screen with the game's palette, then
// copied into a sheet; sheets larger than the screen are put together from
// several screenfuls.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "draw/blocks.h"
#include "draw/frames.h"
#include "draw/lettering.h"
#include "platform/files.h"
#include "platform/png_writer.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "text/fonts.h"
#include "text/graphics_text.h"

namespace {

struct Sheet {
    int width, height;
    std::vector<uint32_t> rgb;
    Sheet(int w, int h, uint32_t background) : width(w), height(h), rgb(static_cast<size_t>(w) * h, background) {}

    // Copies a screen rectangle to (toX, toY), each pixel a scale x scale square.
    void copyFromScreen(int x, int y, int w, int h, int toX, int toY, int scale = 1) {
        for (int row = 0; row < h * scale; ++row)
            for (int col = 0; col < w * scale; ++col) {
                int sx = toX + col, sy = toY + row;
                if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
                rgb[static_cast<size_t>(sy) * width + sx] = attributeRgb(pixelAt(x + col / scale, y + row / scale));
            }
    }
    void write(const std::string& path) const {
        if (writeRgbPng(path, width, height, rgb)) std::printf("wrote %s\n", path.c_str());
        else std::fprintf(stderr, "gallery: cannot write %s\n", path.c_str());
    }
};

constexpr uint32_t kSheetBackground = 0x303030;
constexpr BlockColor kColors[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12};
constexpr int kBlockHeight = 16, kBlockWidth = 56;

// "c" and the colour number. Appended rather than written "c" + text: g++ 12
// at -O3 warns falsely (-Wrestrict) about a literal plus a temporary string.
std::string colourLabel(int colour) { return std::string("c").append(std::to_string(colour)); }

void label(Sheet& sheet, const std::string& text, int toX, int toY, int scale = 1) {
    clearScreen();
    int16_t x = 0, y = 0;
    drawText8x8(text, x, y, 8, 0, 15);
    sheet.copyFromScreen(0, 0, 8 * static_cast<int>(text.size()), 8, toX, toY, scale);
}

// One block painted at the screen's corner over a background, copied to the sheet.
void copyBlock(Sheet& sheet, BlockStyle style, BlockColor color, int16_t hole, int background, int toX, int toY,
               int scale) {
    clearScreen();
    fillBox(0, 0, kBlockWidth + 3, kBlockHeight + 3, background);
    paintBlock(2, 2, kBlockHeight, kBlockWidth, color, style, hole);
    sheet.copyFromScreen(0, 0, kBlockWidth + 4, kBlockHeight + 4, toX, toY, scale);
}

void writeBlockSheet(const std::string& folder) {
    constexpr int scale = 2, cellW = (kBlockWidth + 4) * scale + 6, cellH = (kBlockHeight + 4) * scale + 6;
    constexpr int left = 40, top = 20;
    Sheet sheet(left + 12 * cellW, top + 22 * cellH, kSheetBackground);
    for (int c = 0; c < 12; ++c) label(sheet, colourLabel(kColors[c]), left + c * cellW + 40, 4, 1);
    for (int style = 1; style <= 22; ++style) {
        label(sheet, std::to_string(style), 4, top + (style - 1) * cellH + 14, 2);
        for (int c = 0; c < 12; ++c)
            copyBlock(sheet, static_cast<BlockStyle>(style), kColors[c], 0, 0, left + c * cellW,
                      top + (style - 1) * cellH, scale);
    }
    sheet.write(folder + "/gallery-blocks.png");
}

// The holed styles as the game shows them: hole 0 on the black board, 7 and 8
// in the grey top selection box.
void writeHoleSheet(const std::string& folder) {
    constexpr int scale = 2, cellW = (kBlockWidth + 4) * scale + 6, cellH = (kBlockHeight + 4) * scale + 6;
    constexpr int left = 88, top = 20;
    constexpr int16_t holes[] = {0, 7, 8};
    Sheet sheet(left + 12 * cellW, top + 15 * cellH, kSheetBackground);
    for (int c = 0; c < 12; ++c) label(sheet, colourLabel(kColors[c]), left + c * cellW + 40, 4, 1);
    int row = 0;
    for (int style = 12; style <= 16; ++style)
        for (int16_t hole : holes) {
            label(sheet, std::to_string(style) + " h" + std::to_string(hole), 4, top + row * cellH + 18, 1);
            for (int c = 0; c < 12; ++c)
                copyBlock(sheet, static_cast<BlockStyle>(style), kColors[c], hole, hole == 0 ? 0 : 7,
                          left + c * cellW, top + row * cellH, scale);
            ++row;
        }
    sheet.write(folder + "/gallery-holes.png");
}

void writeFrameSheet(const std::string& folder) {
    clearScreen();
    fillBox(0, 0, 159, 87, 7);
    // A panel: raised box with its groove just inside.
    drawRaisedBox(4, 4, 40, 60, 7, 7, 15, 8);
    drawGroovedFrame(4, 4, 44, 64, 15, 7, 8);
    // Bevel frames, raised and sunken, and the single pixel of a frame of no size.
    drawBevelFrame(4, 72, 16, 30, 15, 8);
    drawBevelFrame(24, 72, 16, 30, 8, 15);
    drawBevelFrame(44, 72, 0, 0, 15, 8);
    // Raised boxes with a visible inset: normal, low (corners swapped), a 3-pixel post.
    drawRaisedBox(4, 110, 20, 40, 3, 14, 15, 8);
    drawRaisedBox(30, 110, 5, 40, 3, 14, 15, 8);
    drawRaisedBox(40, 120, 30, 2, 4, 12, 15, 8);
    drawRaisedBox(40, 140, 30, 2, 7, 7, 15, 8);
    // A sunken box and a block.
    drawRaisedBox(50, 4, 12, 60, 0, 0, 8, 15);
    paintBlock(66, 4, 16, 56, 0, 1, 0);
    Sheet sheet(160 * 4, 88 * 4, kSheetBackground);
    sheet.copyFromScreen(0, 0, 160, 88, 0, 0, 4);
    sheet.write(folder + "/gallery-frames.png");
    // The four corners of the panel's groove, twelve times enlarged.
    constexpr int span = 12, zoom = 12;
    Sheet corners(4 * (span * zoom + 8), span * zoom, kSheetBackground);
    const int cornerX[] = {3, 64 - span + 2, 3, 64 - span + 2}, cornerY[] = {3, 3, 44 - span + 2, 44 - span + 2};
    for (int k = 0; k < 4; ++k) corners.copyFromScreen(cornerX[k], cornerY[k], span, span, k * (span * zoom + 8), 0, zoom);
    corners.write(folder + "/gallery-groove-corners.png");
}

// Every glyph of a font through its text operation, 16 to a row, on black
// with blue cell borders, four times enlarged.
void writeTextSheet(const std::string& folder, const std::string& name, int rows, int codes) {
    const int pitchX = 10, pitchY = rows + 2;
    clearScreen();
    fillBox(0, 0, 16 * pitchX, (codes / 16) * pitchY, 1);
    for (int code = 0; code < codes; ++code) {
        int x = 1 + (code % 16) * pitchX, y = 1 + (code / 16) * pitchY;
        fillBox(x, y, x + 7, y + rows - 1, 0);
        std::string text(1, static_cast<char>(code));
        int16_t px = static_cast<int16_t>(x), py = static_cast<int16_t>(y);
        if (rows == 8) drawText8x8(text, px, py, 8, 0, 15);
        if (rows == 14) drawText8x14(text, px, py, 8, 0, 15);
        if (rows == 16) drawTextFont16(fontImageLocation, text, px, py, 8, 0, 15);
    }
    Sheet sheet(16 * pitchX * 4 + 4, (codes / 16) * pitchY * 4 + 4, kSheetBackground);
    sheet.copyFromScreen(0, 0, 16 * pitchX + 1, (codes / 16) * pitchY + 1, 0, 0, 4);
    sheet.write(folder + "/gallery-text-" + name + ".png");
}

void writeLetteringSheet(const std::string& folder) {
    clearScreen();
    fillBox(0, 0, 319, 249, 7);
    int16_t x = 8, y = 2;
    drawWideText("Bonus Points 15", x, y, 15, 0, 1);
    x = 8, y = 18;
    drawWideText("Bonus Points 16", x, y, 16, 0, 4);
    x = 8, y = 34;
    drawTallWideText("ROUND 11", x, y, 16, 0, 12);
    x = 20, y = 66;
    drawSlantedText("You lose!", x, y, 16, 0, 0);
    x = 8, y = 100;
    drawTallWideDigits("1234567890", x, y, 22, 0, 15);
    x = 8, y = 134;
    drawTallWideDigits(" 98%:", x, y, 22, 0, 9);
    x = 8, y = 160;
    drawBlockText("Top 10", x, y, 24, 0, 14, 8);
    x = 160, y = 160;
    drawBlockText("Ok!", x, y, 25, 0, 4, 0);
    Sheet sheet(320 * 2, 250 * 2, kSheetBackground);
    sheet.copyFromScreen(0, 0, 320, 250, 0, 0, 2);
    sheet.write(folder + "/gallery-lettering.png");
}

void stopOnError(int16_t errorNumber) {
    std::fprintf(stderr, "gallery: error %d while loading zobl.fnt\n", errorNumber);
    endProgram();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gallery OUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    try {
        selectGraphicsMode();
        // The game's palette.
        setPaletteEntry(2, 28);
        setPaletteEntry(6, 52);
        setPaletteEntry(12, 39);
        setPaletteEntry(14, 54);
        installErrorHandler(stopOnError);
        setUpFonts();
        writeBlockSheet(folder);
        writeHoleSheet(folder);
        writeFrameSheet(folder);
        writeTextSheet(folder, "8x8", 8, 128);
        writeTextSheet(folder, "8x14", 14, 256);
        writeTextSheet(folder, "zobl", 16, 256);
        writeLetteringSheet(folder);
    } catch (const ProgramEnd&) {
        return 1;
    }
    return 0;
}
