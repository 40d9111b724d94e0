// The look of the game's blocks: each of the 22 styles is a list of pieces,
// each piece a raised or sunken box placed relative to the block, with a fill
// for every block colour.
#pragma once
#include <array>
#include <cstdint>

// How one coordinate or extent of a piece follows from the block's origin o
// (its y or x) and size s (its height or width), with the piece's amount a.
// Halves round to the nearest integer, ties to the even neighbour.
enum class Term : uint8_t {
    Fixed,     // position o + a; extent a
    PlusSize,  // extent s + a
    Half,      // position o + round(s/2 + a); extent round(s/2 + a)
    HalfAt,    // position round(o + s/2 + a)
};

struct Measure {
    Term term;
    int16_t amount;
};

enum class Look : uint8_t { Raised, Sunken };

// Fill columns: block colours 0..9, then 11, then the default for any other colour.
constexpr int kFillColumns = 12;
constexpr int16_t kHole = -1;  // the caller's hole colour

struct Piece {
    int16_t style;
    Measure y, x, height, width;
    Look look;
    std::array<int16_t, kFillColumns> fill;
};

// The fill column of a block colour.
constexpr int fillColumnFor(int16_t color) {
    if (color >= 0 && color <= 9) return color;
    return color == 11 ? 10 : 11;
}

constexpr int kFirstStyle = 1;
constexpr int kLastStyle = 22;

namespace piece_terms {
constexpr Measure F(int16_t a) { return {Term::Fixed, a}; }
constexpr Measure S(int16_t a) { return {Term::PlusSize, a}; }
constexpr Measure H(int16_t a) { return {Term::Half, a}; }
constexpr Measure At(int16_t a) { return {Term::HalfAt, a}; }
}  // namespace piece_terms

// One row per piece, pieces of a style in painting order. Positions are relative
// to the block's y and x, extents follow its height h and width w:
// F(a) = origin + a or extent a; S(a) = size + a; H(a) = origin + round(size/2 + a)
// or extent round(size/2 + a); At(a) = round(origin + size/2 + a).
// Fills: colours 0 1 2 3 4 5 6 7 8 9, 11, any other; kHole is the caller's hole colour.
// Style 14's centre takes 7 rather than the hole colour for a completed column (11).
inline constexpr std::array<Piece, 80> kBlockPieces = [] {
    using namespace piece_terms;
    return std::array<Piece, 80>{{
        {1, F(0), F(0), S(0), S(0), Look::Raised, {4, 12, 10, 1, 14, 5, 9, 6, 2, 3, 7, 0}},
        {2, F(0), F(0), S(0), S(0), Look::Raised, {3, 3, 3, 3, 3, 9, 9, 9, 9, 9, 7, 0}},
        {2, F(4), F(15), S(-8), S(-30), Look::Sunken, {1, 4, 14, 6, 13, 4, 13, 11, 6, 14, 7, 0}},
        {3, F(0), F(0), S(0), H(-1), Look::Raised, {12, 1, 6, 1, 10, 6, 10, 4, 12, 4, 7, 7}},
        {3, F(0), At(0), S(0), H(0), Look::Raised, {6, 12, 4, 10, 4, 1, 6, 10, 1, 12, 7, 1}},
        {4, F(0), F(0), S(0), S(0), Look::Raised, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
        {4, F(3), F(27), F(7), S(-30), Look::Raised, {2, 4, 1, 12, 12, 9, 4, 9, 6, 2, 7, 0}},
        {4, F(7), F(4), F(5), S(-15), Look::Sunken, {9, 12, 12, 1, 4, 2, 9, 4, 2, 6, 7, 0}},
        {5, F(0), F(0), S(0), S(0), Look::Raised, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
        {5, F(2), F(10), S(-4), S(-20), Look::Sunken, {1, 1, 3, 3, 4, 4, 5, 5, 9, 9, 7, 0}},
        {5, F(5), F(20), S(-10), S(-40), Look::Sunken, {12, 3, 5, 1, 9, 3, 3, 9, 13, 4, 7, 0}},
        {6, F(0), F(0), S(0), S(0), Look::Raised, {3, 3, 12, 12, 12, 3, 12, 12, 3, 3, 7, 0}},
        {6, F(3), F(27), F(7), S(-30), Look::Raised, {1, 12, 9, 5, 3, 12, 5, 3, 5, 9, 7, 0}},
        {6, F(7), F(4), F(5), S(-15), Look::Sunken, {12, 1, 5, 9, 9, 5, 3, 5, 9, 5, 7, 0}},
        {7, F(0), F(0), S(0), S(0), Look::Raised, {12, 12, 3, 3, 9, 9, 5, 5, 1, 1, 7, 0}},
        {7, F(3), F(7), S(-6), F(10), Look::Sunken, {3, 1, 4, 9, 13, 4, 6, 11, 13, 11, 7, 0}},
        {7, F(3), F(22), S(-6), F(10), Look::Sunken, {1, 3, 9, 4, 4, 13, 11, 6, 11, 13, 7, 0}},
        {7, F(3), F(37), S(-6), F(10), Look::Sunken, {3, 1, 4, 9, 13, 4, 6, 11, 13, 11, 7, 0}},
        {8, F(0), F(0), S(0), S(0), Look::Raised, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 7, 9}},
        {8, F(2), F(5), F(5), S(-25), Look::Sunken, {10, 10, 11, 11, 13, 13, 13, 14, 14, 14, 7, 0}},
        {8, F(8), F(20), F(5), S(-25), Look::Sunken, {13, 14, 13, 14, 11, 10, 14, 11, 10, 13, 7, 0}},
        {9, F(0), F(0), H(-1), S(0), Look::Raised, {12, 12, 3, 3, 9, 9, 5, 5, 1, 1, 7, 0}},
        {9, H(0), F(0), H(-1), S(0), Look::Raised, {3, 1, 4, 9, 13, 4, 6, 11, 6, 11, 7, 0}},
        {10, F(0), F(0), S(0), S(0), Look::Raised, {3, 3, 3, 3, 3, 12, 12, 12, 12, 12, 7, 0}},
        {10, F(5), F(13), F(5), F(10), Look::Raised, {12, 1, 9, 5, 4, 4, 9, 1, 3, 5, 7, 0}},
        {10, F(3), F(24), F(10), F(10), Look::Sunken, {1, 12, 5, 9, 12, 9, 5, 3, 5, 3, 7, 0}},
        {10, F(5), F(35), F(5), F(10), Look::Raised, {5, 4, 6, 4, 5, 5, 6, 9, 6, 9, 7, 0}},
        {11, F(0), F(0), S(0), S(0), Look::Raised, {3, 3, 3, 3, 12, 12, 12, 9, 9, 9, 7, 7}},
        {11, F(2), F(10), S(-4), S(-20), Look::Sunken, {6, 4, 9, 5, 9, 3, 4, 12, 5, 3, 7, 0}},
        {11, F(5), F(20), S(-10), S(-40), Look::Sunken, {9, 11, 10, 12, 13, 4, 3, 1, 14, 5, 7, 0}},
        {12, F(0), F(0), S(0), S(0), Look::Raised, {4, 1, 10, 12, 14, 5, 9, 6, 2, 3, 7, 0}},
        {12, F(3), F(7), S(-6), F(10), Look::Sunken, {kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole}},
        {12, F(3), F(22), S(-6), F(10), Look::Sunken, {kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole}},
        {12, F(3), F(37), S(-6), F(10), Look::Sunken, {kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole}},
        {13, F(0), F(0), S(0), S(0), Look::Raised, {9, 9, 12, 12, 9, 9, 12, 12, 9, 12, 7, 0}},
        {13, F(2), F(15), F(11), F(25), Look::Sunken, {3, 12, 3, 9, 4, 13, 4, 13, 6, 6, 7, 0}},
        {13, F(5), F(5), F(4), F(45), Look::Sunken, {kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole}},
        {14, F(0), F(0), H(-1), H(-1), Look::Raised, {12, 12, 3, 3, 9, 9, 5, 5, 1, 1, 7, 0}},
        {14, F(0), At(0), H(-1), H(0), Look::Raised, {3, 1, 4, 9, 13, 4, 6, 11, 6, 11, 7, 0}},
        {14, H(0), F(0), H(-1), H(-1), Look::Raised, {3, 1, 4, 9, 13, 4, 6, 11, 6, 11, 7, 0}},
        {14, H(0), At(0), H(-1), H(0), Look::Raised, {12, 12, 3, 3, 9, 9, 5, 5, 1, 1, 7, 0}},
        {14, F(3), F(20), F(7), F(15), Look::Sunken, {kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, 7, kHole}},
        {15, F(0), F(0), S(0), S(0), Look::Raised, {3, 3, 3, 3, 9, 9, 9, 9, 12, 12, 7, 0}},
        {15, F(5), F(5), F(5), F(45), Look::Raised, {12, 5, 12, 9, 12, 3, 3, 13, 3, 5, 7, 0}},
        {15, F(3), F(15), F(10), F(25), Look::Sunken, {kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole}},
        {15, F(5), F(40), F(5), F(10), Look::Raised, {5, 12, 9, 12, 3, 12, 13, 3, 5, 3, 7, 0}},
        {16, F(0), F(0), S(0), F(18), Look::Raised, {12, 1, 3, 9, 9, 13, 5, 6, 3, 13, 7, 0}},
        {16, F(0), F(19), S(0), F(18), Look::Raised, {1, 12, 9, 3, 13, 9, 6, 5, 13, 3, 7, 0}},
        {16, F(0), F(38), S(0), F(18), Look::Raised, {12, 1, 3, 9, 9, 13, 5, 6, 3, 13, 7, 0}},
        {16, F(3), F(4), F(8), F(10), Look::Sunken, {kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole}},
        {16, F(3), F(42), F(8), F(10), Look::Sunken, {kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole}},
        {16, F(3), F(23), F(8), F(10), Look::Sunken, {kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole, kHole}},
        {17, F(0), F(0), H(-1), F(18), Look::Raised, {12, 12, 3, 3, 9, 9, 5, 5, 1, 1, 7, 0}},
        {17, F(0), F(19), H(-1), F(18), Look::Raised, {3, 1, 4, 9, 13, 4, 6, 11, 6, 11, 7, 0}},
        {17, F(0), F(38), H(-1), F(18), Look::Raised, {12, 12, 3, 3, 9, 9, 5, 5, 1, 1, 7, 0}},
        {17, H(0), F(0), H(-1), F(18), Look::Raised, {3, 1, 4, 9, 13, 4, 6, 11, 6, 11, 7, 0}},
        {17, H(0), F(19), H(-1), F(18), Look::Raised, {12, 12, 3, 3, 9, 9, 5, 5, 1, 1, 7, 0}},
        {17, H(0), F(38), H(-1), F(18), Look::Raised, {3, 1, 4, 9, 13, 4, 6, 11, 6, 11, 7, 0}},
        {18, F(0), F(0), S(0), H(-1), Look::Raised, {12, 9, 3, 1, 5, 2, 1, 2, 3, 3, 7, 0}},
        {18, F(0), At(0), S(0), H(0), Look::Raised, {1, 3, 12, 9, 9, 5, 3, 5, 9, 5, 7, 0}},
        {18, F(4), F(7), S(-8), H(-16), Look::Sunken, {4, 4, 4, 3, 10, 12, 12, 3, 12, 1, 7, 0}},
        {18, F(4), At(8), S(-8), H(-16), Look::Sunken, {6, 12, 9, 13, 6, 3, 2, 12, 10, 10, 7, 0}},
        {19, F(0), F(0), S(0), F(8), Look::Raised, {3, 3, 3, 3, 3, 12, 12, 12, 12, 12, 7, 0}},
        {19, F(0), F(9), S(0), F(8), Look::Raised, {12, 1, 9, 5, 4, 4, 9, 1, 3, 5, 7, 0}},
        {19, F(0), F(18), H(-1), F(19), Look::Raised, {1, 12, 5, 9, 12, 9, 5, 3, 5, 3, 7, 0}},
        {19, H(0), F(18), H(-1), F(19), Look::Raised, {12, 1, 9, 5, 4, 4, 9, 1, 3, 5, 7, 0}},
        {19, F(0), F(38), S(0), F(8), Look::Raised, {12, 1, 9, 5, 4, 4, 9, 1, 3, 5, 7, 0}},
        {19, F(0), F(47), S(0), F(8), Look::Raised, {3, 3, 3, 3, 3, 12, 12, 12, 12, 12, 7, 0}},
        {20, F(0), F(19), S(0), F(18), Look::Raised, {3, 1, 4, 9, 13, 4, 6, 11, 13, 11, 7, 0}},
        {20, F(3), F(23), F(8), F(10), Look::Sunken, {1, 3, 9, 4, 4, 13, 11, 6, 11, 13, 7, 0}},
        {20, F(3), F(4), F(8), F(10), Look::Raised, {12, 12, 3, 3, 9, 9, 5, 5, 1, 1, 7, 0}},
        {20, F(3), F(42), F(8), F(10), Look::Raised, {12, 12, 3, 3, 9, 9, 5, 5, 1, 1, 7, 0}},
        {21, F(0), F(0), F(7), F(16), Look::Raised, {12, 12, 3, 3, 9, 9, 5, 5, 1, 1, 7, 0}},
        {21, H(1), F(0), H(-2), F(16), Look::Raised, {3, 1, 4, 9, 13, 4, 6, 11, 13, 11, 7, 0}},
        {21, F(0), F(40), F(7), F(16), Look::Raised, {3, 1, 4, 9, 13, 4, 6, 11, 13, 11, 7, 0}},
        {21, H(1), F(40), H(-2), F(16), Look::Raised, {12, 12, 3, 3, 9, 9, 5, 5, 1, 1, 7, 0}},
        {21, F(3), F(19), F(8), F(18), Look::Raised, {1, 3, 9, 4, 4, 13, 11, 6, 11, 13, 7, 0}},
        {22, F(0), F(0), S(0), S(0), Look::Raised, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 7, 9}},
        {22, F(2), F(4), F(4), S(-8), Look::Sunken, {10, 10, 11, 11, 13, 13, 13, 14, 14, 14, 7, 0}},
        {22, F(9), F(4), F(4), S(-8), Look::Sunken, {13, 14, 13, 14, 11, 10, 14, 11, 10, 13, 7, 0}},
    }};
}();

