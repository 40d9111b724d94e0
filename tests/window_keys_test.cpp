/*
 * Checks how scancodes and typed text turn into the KeyPress values the game reads.
 * translateScancode handles keys by their scancode and the NumLock state, while translateTextByte
 * handles one byte of typed text. A character must arrive by one of these paths only, so several
 * tests check that the other path gives none(). Expected results stand in KeyCase rows, compared
 * through sameKey, and no test leaves state behind for another.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/window/key_table.h"

namespace {

struct KeyCase {
    int scancode;
    KeyPress expected;
    // Only labels failure messages, so a failing row in a loop can be told from the rest.
    const char* name;
};

// Every key the game reads, as the PC gives it.
const KeyCase kGameKeys[] = {
    {sdl_scan::kReturn, characterKey(13), "Enter"},
    {sdl_scan::kKeypadEnter, characterKey(13), "keypad Enter"},
    {sdl_scan::kEscape, characterKey(27), "Esc"},
    {sdl_scan::kBackspace, characterKey(8), "Backspace"},
    {sdl_scan::kF1, extendedKey(59), "F1"},
    {sdl_scan::kF2, extendedKey(60), "F2"},
    {sdl_scan::kF3, extendedKey(61), "F3"},
    {sdl_scan::kF10, extendedKey(68), "F10"},
    {sdl_scan::kHome, extendedKey(71), "Home"},
    {sdl_scan::kUp, extendedKey(72), "Up"},
    {sdl_scan::kPageUp, extendedKey(73), "PgUp"},
    {sdl_scan::kLeft, extendedKey(75), "Left"},
    {sdl_scan::kRight, extendedKey(77), "Right"},
    {sdl_scan::kEnd, extendedKey(79), "End"},
    {sdl_scan::kDown, extendedKey(80), "Down"},
    {sdl_scan::kPageDown, extendedKey(81), "PgDn"},
};

// The second byte counts only when the length is 2 or more, so two one-byte keys match whatever
// their unused byte holds. The first byte is compared even at length 0.
bool sameKey(const KeyPress& a, const KeyPress& b) {
    return a.length == b.length && a.bytes[0] == b.bytes[0] && (a.length < 2 || a.bytes[1] == b.bytes[1]);
}

TEST(WindowKeys, EveryGameKeyArrivesAsThePcGivesIt) {
    for (const KeyCase& c : kGameKeys) {
        // Each row must give the same key in both NumLock states. Keypad digits depend on NumLock
        // and so have their own test.
        for (bool numLock : {false, true}) {
            KeyPress got = translateScancode(c.scancode, numLock);
            EXPECT_TRUE(sameKey(got, c.expected))
                << c.name << " numLock=" << numLock << ": length " << int(got.length) << " bytes "
                << int(got.bytes[0]) << "," << int(got.bytes[1]);
        }
    }
}

TEST(WindowKeys, FunctionKeysRunInOrderUpToF10) {
    const int scancodes[] = {sdl_scan::kF1, sdl_scan::kF2, sdl_scan::kF3, sdl_scan::kF4, sdl_scan::kF5,
                             sdl_scan::kF6, sdl_scan::kF7, sdl_scan::kF8, sdl_scan::kF9, sdl_scan::kF10};
    // The codes run on without a gap: k = 0 expects 59 for F1, k = 9 expects 68 for F10.
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(translateScancode(scancodes[k], false).isScan(59 + k)) << "F" << k + 1;
}

TEST(WindowKeys, KeypadNavigatesWithNumLockOffAndTypesDigitsWithItOn) {
    const KeyCase keypad[] = {
        {sdl_scan::kKeypad7, extendedKey(keys::kHome), "7 Home"},
        {sdl_scan::kKeypad8, extendedKey(keys::kUp), "8 Up"},
        {sdl_scan::kKeypad9, extendedKey(keys::kPgUp), "9 PgUp"},
        {sdl_scan::kKeypad4, extendedKey(keys::kLeft), "4 Left"},
        {sdl_scan::kKeypad6, extendedKey(keys::kRight), "6 Right"},
        {sdl_scan::kKeypad1, extendedKey(keys::kEnd), "1 End"},
        {sdl_scan::kKeypad2, extendedKey(keys::kDown), "2 Down"},
        {sdl_scan::kKeypad3, extendedKey(keys::kPgDn), "3 PgDn"},
    };
    for (const KeyCase& c : keypad) {
        EXPECT_TRUE(sameKey(translateScancode(c.scancode, false), c.expected)) << c.name;
        // With NumLock on the digit comes as typed text, so the key itself gives nothing.
        EXPECT_TRUE(translateScancode(c.scancode, true).none()) << c.name;
    }
    // With NumLock off, 5 in the middle of the keypad has no direction to give.
    EXPECT_TRUE(translateScancode(sdl_scan::kKeypad5, false).none());
}

TEST(WindowKeys, PrintableKeysAndTheWindowsOwnKeysGiveNothingThemselves) {
    // Letters, digits and Space come from the layout's text, never twice.
    const int letterA = 4, letterZ = 29, digit1 = 30, digit0 = 39;
    // Letters fill 4 to 29, 26 codes in a row. Digits follow from 30, with 0 after 9 at 39.
    for (int code = letterA; code <= letterZ; ++code) EXPECT_TRUE(translateScancode(code, false).none()) << code;
    for (int code = digit1; code <= digit0; ++code) EXPECT_TRUE(translateScancode(code, false).none()) << code;
    EXPECT_TRUE(translateScancode(sdl_scan::kSpace, false).none());
    EXPECT_TRUE(translateScancode(kScreenshotScancode, false).none());
    EXPECT_TRUE(translateScancode(kFullScreenScancode, false).none());
}

TEST(WindowKeys, TableHoldsEachScancodeOnce) {
    std::set<int> seen;
    // insert().second is false for a scancode already in the set, so a repeat fails and prints its
    // number.
    for (const KeyMapping& mapping : kKeyTable) EXPECT_TRUE(seen.insert(mapping.scancode).second) << mapping.scancode;
}

TEST(WindowKeys, TypedTextGivesPrintableAsciiOnly) {
    EXPECT_TRUE(translateTextByte('a').isChar('a'));
    EXPECT_TRUE(translateTextByte('A').isChar('A'));
    EXPECT_TRUE(translateTextByte(' ').isChar(32));
    EXPECT_TRUE(translateTextByte('.').isChar(46));
    EXPECT_TRUE(translateTextByte('/').isChar(47));
    EXPECT_TRUE(translateTextByte('~').isChar('~'));
    // 127 lies just past '~' (126), the last printable character; Space (32) is the first.
    EXPECT_TRUE(translateTextByte('\x7f').none());
    // Enter already arrives as character 13 through translateScancode, so accepting it here too
    // would give it twice.
    EXPECT_TRUE(translateTextByte('\r').none());
    // "é" in UTF-8: neither byte is a character the game knows.
    for (char byte : std::string("\xc3\xa9")) EXPECT_TRUE(translateTextByte(byte).none());
}

}  // namespace
