// Draws the glyphs of the three fonts four times enlarged onto the screen and
// writes each screenful as a PNG, for checking the art by eye.
//
//   font_sheets FONT_FILE OUT_FOLDER
//
// Writes glyphs-8x8.png, glyphs-8x14-N.png, glyphs-zobl-N.png and
// glyphs-sample.png. Lit pixels are white on dark grey; the rows where
// capitals start and stand are tinted blue so that a letter off the line
// shows at once. The small code above each cell is in the 8 x 8 set.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "platform/rom_fonts.h"
#include "platform/screen.h"

namespace {

constexpr int kScale = 4;
constexpr int kCellGap = 8;
constexpr int kLabelHeight = 10;

struct FontView {
    const uint8_t* glyphs;  // glyph c at rows * c
    int rows;
    int firstCode;
    int lastCode;
    int capTop;    // first row of a capital
    int baseline;  // last row of a capital
};

// One glyph at (x, y), each pixel a scale x scale square.
void paintGlyph(const uint8_t* glyph, int rows, int x, int y, int scale, int color) {
    for (int r = 0; r < rows; ++r)
        for (int b = 0; b < 8; ++b)
            if (glyph[r] & (0x80 >> b))
                fillBox(x + b * scale, y + r * scale, x + b * scale + scale - 1, y + r * scale + scale - 1, color);
}

void paintText(const FontView& font, const std::string& text, int x, int y, int scale, int color) {
    for (unsigned char c : text) {
        paintGlyph(font.glyphs + font.rows * c, font.rows, x, y, scale, color);
        x += 8 * scale;
    }
}

void paintCell(const FontView& font, int code, int x, int y) {
    char label[8];
    std::snprintf(label, sizeof label, "%02X", code);
    const FontView small{romFont8x8(), 8, 0, 127, 0, 6};
    paintText(small, label, x, y, 1, 14);
    int top = y + kLabelHeight;
    fillBox(x, top, x + 8 * kScale - 1, top + font.rows * kScale - 1, 8);
    for (int r : {font.capTop, font.baseline})
        fillBox(x, top + r * kScale, x + 8 * kScale - 1, top + r * kScale + kScale - 1, 1);
    paintGlyph(font.glyphs + font.rows * code, font.rows, x, top, kScale, 15);
}

void writeSheets(const FontView& font, const std::string& folder, const std::string& name) {
    const int cellWidth = 8 * kScale + kCellGap;
    const int cellHeight = kLabelHeight + font.rows * kScale + kCellGap;
    const int perRow = 16;
    const int rowsPerSheet = kScreenHeight / cellHeight;
    const int perSheet = perRow * rowsPerSheet;
    const int count = font.lastCode - font.firstCode + 1;
    const int sheets = (count + perSheet - 1) / perSheet;
    for (int sheet = 0; sheet < sheets; ++sheet) {
        clearScreen();
        for (int k = 0; k < perSheet; ++k) {
            int code = font.firstCode + sheet * perSheet + k;
            if (code > font.lastCode) break;
            paintCell(font, code, 4 + (k % perRow) * cellWidth, 2 + (k / perRow) * cellHeight);
        }
        // Appended, not "-" + text: g++ 12 at -O3 warns falsely (-Wrestrict) about that form.
        std::string path = folder + "/glyphs-" + name + (sheets > 1 ? std::string("-").append(std::to_string(sheet + 1)) : "") + ".png";
        if (!writeScreenPng(path, theCanvas())) std::fprintf(stderr, "font_sheets: cannot write %s\n", path.c_str());
    }
}

// A few lines of running text at twice the size, to judge how the fonts read.
void writeSample(const FontView& f8, const FontView& f14, const FontView& f16, const std::string& folder) {
    clearScreen();
    fillBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, 7);
    int y = 4;
    for (const FontView* f : {&f8, &f14, &f16}) {
        paintText(*f, "The quick brown fox jumps over", 4, y, 2, 1);
        y += f->rows * 2 + 2;
        paintText(*f, "THE LAZY DOG. 0123456789 %:", 4, y, 2, 4);
        y += f->rows * 2 + 2;
        paintText(*f, "Score: 12,345  98%  gjpqy!?", 4, y, 2, 0);
        y += f->rows * 2 + 6;
    }
    std::string line;
    for (int c = 176; c <= 223; ++c) line += static_cast<char>(c);
    paintText(f14, line.substr(0, 36), 4, y, 2, 15);
    paintText(f14, "\xC9\xCD\xCD\xBB \xDA\xC4\xC4\xBF \x01\x02\x03\x04\x05\x06 \x18\x19\x1A\x1B \xE0\xE1\xE3\xE4\xE6\xEA\xF1\xF8\xFB",
              4, y + 28, 2, 15);
    paintText(f14, "\xC8\xCD\xCD\xBC \xC0\xC4\xC4\xD9 \x80\x81\x82\x84\x85\x87\x8A\x90\x91\x92\x94\x99\x9A\xA4\xA5\xA8\xAD",
              4, y + 56, 2, 15);
    if (!writeScreenPng(folder + "/glyphs-sample.png", theCanvas())) std::fprintf(stderr, "font_sheets: cannot write sample\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: font_sheets FONT_FILE OUT_FOLDER\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 7 || file[0] != 0xFD) {
        std::fprintf(stderr, "font_sheets: %s is not a font image\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> zobl(4096, 0);
    size_t length = file[5] | (file[6] << 8);
    for (size_t i = 0; i < length && i < zobl.size() && 7 + i < file.size(); ++i) zobl[i] = file[7 + i];

    selectGraphicsMode();
    const std::string folder = argv[2];
    FontView f8{romFont8x8(), 8, 0, 127, 0, 6};
    FontView f14{romFont8x14(), 14, 0, 255, 2, 10};
    FontView f16{zobl.data(), 16, 32, 127, 2, 12};
    writeSheets(f8, folder, "8x8");
    writeSheets(f14, folder, "8x14");
    writeSheets(f16, folder, "zobl");
    writeSample(f8, f14, f16, folder);
    return 0;
}
