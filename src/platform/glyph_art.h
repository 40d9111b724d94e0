// Reads glyphs drawn as text art into font bytes, at compile time for the
// built-in character sets and at run time for the font tool.
//
// The art is a run of blocks, one per glyph, in code order:
//
//   0x41 'A' LATIN CAPITAL LETTER A
//   ...#....
//   ..###...
//   (one line per pixel row, '#' a stroke pixel, '.' a clear one)
//
// A block starts with a line beginning "0x" and the code in hex; the rest of
// that line is its name. Every glyph has exactly the font's number of rows of
// exactly 8 cells; the leftmost cell becomes bit 7. Blank lines and lines
// beginning "//" are skipped.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

enum class GlyphArtProblem {
    none,
    badHeader,         // a "0x" line without a hex code
    codeOutOfOrder,    // a code other than the one after the previous glyph
    rowBeforeHeader,   // a pixel row before the first header
    rowNotEightCells,  // a pixel row of another width, or with a cell other than '#' and '.'
    wrongRowCount,     // a glyph with too few or too many rows
    tooManyGlyphs,     // more glyphs than the table holds
    wrongGlyphCount,   // fewer glyphs than asked for
};

template <int Rows, int MaxGlyphs>
struct GlyphArt {
    std::array<uint8_t, Rows * MaxGlyphs> bytes{};  // glyph k (code firstCode + k) at Rows * k
    int glyphCount = 0;
    GlyphArtProblem problem = GlyphArtProblem::none;
    int problemLine = 0;  // 1-based line of the art
};

namespace glyph_art_detail {

constexpr int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace glyph_art_detail

// Parses art whose first glyph has code firstCode. With wantGlyphs > 0 the art
// must hold exactly that many glyphs.
template <int Rows, int MaxGlyphs>
constexpr GlyphArt<Rows, MaxGlyphs> parseGlyphArt(std::string_view art, int firstCode, int wantGlyphs = MaxGlyphs) {
    using glyph_art_detail::hexDigit;
    GlyphArt<Rows, MaxGlyphs> out{};
    int rowsInGlyph = Rows;  // the glyph before the first is "complete"
    int lineNumber = 0;
    int headerLine = 0;
    auto fail = [&](GlyphArtProblem problem, int line) {
        out.problem = problem;
        out.problemLine = line;
        return out;
    };
    size_t start = 0;
    while (start < art.size()) {
        size_t end = art.find('\n', start);
        if (end == std::string_view::npos) end = art.size();
        std::string_view line = art.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.starts_with("//")) continue;

        if (line.starts_with("0x")) {
            if (rowsInGlyph != Rows) return fail(GlyphArtProblem::wrongRowCount, headerLine);
            int code = 0;
            size_t i = 2;
            while (i < line.size() && hexDigit(line[i]) >= 0) code = code * 16 + hexDigit(line[i++]);
            if (i == 2 || (i < line.size() && line[i] != ' ')) return fail(GlyphArtProblem::badHeader, lineNumber);
            if (code != firstCode + out.glyphCount) return fail(GlyphArtProblem::codeOutOfOrder, lineNumber);
            if (out.glyphCount == MaxGlyphs) return fail(GlyphArtProblem::tooManyGlyphs, lineNumber);
            ++out.glyphCount;
            rowsInGlyph = 0;
            headerLine = lineNumber;
            continue;
        }

        if (out.glyphCount == 0) return fail(GlyphArtProblem::rowBeforeHeader, lineNumber);
        if (line.size() != 8) return fail(GlyphArtProblem::rowNotEightCells, lineNumber);
        uint8_t bits = 0;
        for (char cell : line) {
            if (cell != '#' && cell != '.') return fail(GlyphArtProblem::rowNotEightCells, lineNumber);
            bits = static_cast<uint8_t>((bits << 1) | (cell == '#' ? 1 : 0));
        }
        if (rowsInGlyph == Rows) return fail(GlyphArtProblem::wrongRowCount, headerLine);
        out.bytes[(out.glyphCount - 1) * Rows + rowsInGlyph] = bits;
        ++rowsInGlyph;
    }
    if (rowsInGlyph != Rows) return fail(GlyphArtProblem::wrongRowCount, headerLine);
    if (wantGlyphs > 0 && out.glyphCount != wantGlyphs) return fail(GlyphArtProblem::wrongGlyphCount, lineNumber);
    return out;
}

// Instantiated only for a faulty art, so that the compiler's message names the
// problem and the line: "GlyphArtFaultAt<57, GlyphArtProblem::rowNotEightCells>".
template <int Line, GlyphArtProblem Problem>
struct GlyphArtFaultAt {
    static_assert(Problem == GlyphArtProblem::none, "faulty glyph art: see the line and problem named above");
    static constexpr bool ok = true;
};

constexpr const char* glyphArtProblemText(GlyphArtProblem problem) {
    switch (problem) {
        case GlyphArtProblem::none: return "no problem";
        case GlyphArtProblem::badHeader: return "a header line without a hex code";
        case GlyphArtProblem::codeOutOfOrder: return "a code out of order";
        case GlyphArtProblem::rowBeforeHeader: return "a pixel row before the first header";
        case GlyphArtProblem::rowNotEightCells: return "a pixel row that is not 8 cells of '#' and '.'";
        case GlyphArtProblem::wrongRowCount: return "a glyph with the wrong number of rows";
        case GlyphArtProblem::tooManyGlyphs: return "more glyphs than the font holds";
        case GlyphArtProblem::wrongGlyphCount: return "fewer glyphs than the font needs";
    }
    return "?";
}
