// The top-10 screen and the name entry on the headless screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "draw/blocks.h"
#include "draw/lettering.h"
#include "model/game_state.h"
#include "platform/headless/headless.h"
#include "model/high_scores.h"
#include "scores/top_ten.h"
#include "support/modal_script.h"
#include "text/fonts.h"
#include "text/graphics_text.h"

namespace {

// Rows count from 0 and slots from 1, so slot 4 is row 3, at y 170.
int rowY(int row) { return 110 + 20 * row; }

// The name and date are copied as exactly 8 and 10 bytes with no terminator, so both must be given
// at full length, padded with blanks. A shorter literal would be read past its end.
void setEntry(int slot, const char* name, int32_t score, int16_t round, const char* date, int16_t level) {
    HighScoreEntry& e = highScores.slot[slot];
    std::memcpy(e.playerName, name, 8);
    e.entryScore = score;
    e.roundPlayed = round;
    std::memcpy(e.datePlayed, date, 10);
    e.levelPlayed = level;
    e.isNewEntry = 0;
}

// The length is given because the field has no terminator; zero bytes in an empty entry are kept
// as well.
std::string nameOf(int slot) { return std::string(highScores.slot[slot].playerName, 8); }

std::vector<KeyPress> keysOf(const std::string& text) {
    std::vector<KeyPress> keys;
    // Going through uint8_t keeps a byte such as 0xE1 from becoming a negative number where char
    // is signed. A "\r" in the text serves as the Enter key.
    for (char c : text) keys.push_back(chr(static_cast<uint8_t>(c)));
    return keys;
}

// Joins typed text and special keys into one script; a is a copy, so neither operand changes.
std::vector<KeyPress> operator+(std::vector<KeyPress> a, const std::vector<KeyPress>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Text drawn over a cell's fill, for comparing a cell's inside with a shot.
ScreenPixels withText(const ScreenPixels& shot, int x1, int y1, int x2, int y2, int fill, const std::string& text,
                      bool font8x8, int x, int y, int color) {
    // The drawing calls work only on the one live screen, so it is saved here, used as a scratch
    // area and put back before returning. Callers can therefore still compare the live screen
    // afterwards.
    ScreenPixels kept = currentScreen();
    putScreen(shot);
    fillBox(x1, y1, x2, y2, fill);
    // Local copies, because drawing moves the pen.
    int16_t px = static_cast<int16_t>(x), py = static_cast<int16_t>(y);
    if (font8x8)
        drawText8x8(text, px, py, 8, 0, static_cast<int16_t>(color));
    else
        drawText8x14(text, px, py, 8, 0, static_cast<int16_t>(color));
    ScreenPixels result = currentScreen();
    putScreen(kept);
    return result;
}

// The inside of a cell shows exactly this text.
void expectCellText(const ScreenPixels& shot, int x1, int y1, int x2, int y2, const std::string& text, bool font8x8,
                    int x, int y, int color = 0) {
    // The expected picture starts from the shot itself, with only the cell refilled in grey and
    // its text drawn again. The comparison stays inside the cell, so frames and neighbours don't
    // matter here.
    ScreenPixels expected = withText(shot, x1, y1, x2, y2, 7, text, font8x8, x, y, color);
    EXPECT_EQ(differingPixels(expected, shot, x1, y1, x2, y2), 0) << "\"" << text << "\" at " << x << "," << y;
}

// A frame's two edges: light on the top and left, dark on the right and bottom.
void expectFrame(const ScreenPixels& shot, int y, int x, int height, int width, int light, int dark) {
    // The arguments run y, x, height, width, not x first. Each edge is sampled at one point, one
    // pixel away from a corner, so it doesn't matter which colour the two mixed corners take. A
    // raised frame is 15 then 8, a sunken one 8 then 15.
    EXPECT_EQ(colorIn(shot, x + 1, y), light) << x << "," << y;
    EXPECT_EQ(colorIn(shot, x, y + 1), light) << x << "," << y;
    EXPECT_EQ(colorIn(shot, x + width - 1, y + height), dark) << x << "," << y;
    EXPECT_EQ(colorIn(shot, x + width, y + height - 1), dark) << x << "," << y;
}

// Every test starts with an empty score table, a new game state and a patterned screen. Tests fill
// the table, set the candidate's score where a name is to be entered, and then run the screen with
// scripted keys. The shots are the screen as it stood at the waits for a key.
class TopTenTest : public ::testing::Test {
protected:
    void SetUp() override {
        setUpFonts();
        highScores = HighScoreTable{};
        gameState = GameState{};
        // On a pattern, even a cleared screen would show up as a change, which the empty-table
        // test depends on.
        paintTestPattern();
        before = currentScreen();
    }
    void TearDown() override { stopModalScript(); }
    // A table of five entries; slots 6 to 10 hold what a short file leaves.
    void fillHalfTable() {
        setEntry(1, "ALICE   ", 88000, 11, "01-02-2026", 3);
        setEntry(2, "BOB     ", 5000, 3, "02-03-2026", 3);
        setEntry(3, "CAROL   ", 4000, 3, "03-04-2026", 1);
        setEntry(4, "D.E./X  ", 300, 2, "04-05-2026", 2);
        setEntry(5, "EVE     ", 25, 1, "05-06-2026", 7);
        // All eight zero bytes are written out because setEntry copies eight. The date is there to
        // show that an entry without a score gets it blanked.
        setEntry(6, "\0\0\0\0\0\0\0\0", 0, 0, "12-12-2012", 0);  // a date the file held
    }
    // Runs showTopTen with the keys; the game's level and round as given.
    void show(int16_t mode, const std::vector<KeyPress>& keys) {
        startModalScript(keys);
        HeadlessOptions options;
        // A fixed date, so the one stamped on a new entry can be checked.
        options.date = "12-22-2026";
        configureHeadless(options);
        // Mode 0 only displays the table; mode 1 also enters the candidate and asks for a name.
        showTopTen(mode);
    }
    ScreenPixels before{};
};

TEST_F(TopTenTest, AnEmptyTableDrawsNothingAndWaitsForNothing) {
    for (int16_t mode : {0, 1}) {
        // The key is offered only to show that it is left unread.
        show(mode, {chr('x')});
        EXPECT_EQ(modalKeysLeft(), 1u);
        EXPECT_EQ(keyWaits(), 0);
        EXPECT_EQ(differingPixels(before, currentScreen()), 0);
    }
}

TEST_F(TopTenTest, TheDisplayWaitsForAnyOneKey) {
    fillHalfTable();
    for (KeyPress key : {chr(keys::kEsc), scan(keys::kF1), scan(keys::kF10), chr('a'), scan(keys::kDown)}) {
        // The second key must remain, which proves that one key of any kind closes the display and
        // no more are read.
        show(0, {key, chr('z')});
        EXPECT_EQ(modalKeysLeft(), 1u);
        EXPECT_EQ(modalShots().size(), 1u);
    }
    // Displaying the table must not mark an entry as new.
    EXPECT_EQ(findNewEntry(), 0);
}

TEST_F(TopTenTest, RowsShowTheirCellsRaisedOrSunken) {
    fillHalfTable();
    show(0, {chr(' ')});
    // at() makes a missing shot fail with an exception, where an index would read past the end.
    const ScreenPixels& shot = modalShots().at(0);
    // The screen is cleared first, then the panel and the title.
    EXPECT_EQ(colorIn(shot, 10, 10), 0);
    EXPECT_EQ(colorIn(shot, 600, 340), 0);
    EXPECT_EQ(colorIn(shot, 85, 35), 7);
    // Heading: 64 characters, 7 pixels apart, colour 1.
    {
        ScreenPixels kept = currentScreen();
        putScreen(shot);
        // The heading band is wiped to grey and drawn again, so leftovers between its characters
        // would count as differences too.
        fillBox(94, 91, 547, 102, 7);
        int16_t x = 98, y = 93;
        drawText8x8("Rank   Player       Score        Date       Round Played   Level", x, y, 7, 0, 1);
        EXPECT_EQ(x, 98 + 7 * 64);
        EXPECT_EQ(differingPixels(currentScreen(), shot, 94, 91, 547, 102), 0);
        putScreen(kept);
    }

    struct RowCase {
        int row;
        bool scored;
        std::string rank, name, score, date, roundNumber, level;
    };
    // Scores are set right in five places and rounds in two, so 300 becomes "  300" and 2 becomes
    // " 2". Level 7 has no code, so EVE's level text is empty although the entry has a score.
    const RowCase rows[] = {
        {0, true, " 1", "ALICE   ", "88000", "01-02-2026", "11", "ADV"},
        {3, true, " 4", "D.E./X  ", "  300", "04-05-2026", " 2", "INT"},
        {4, true, " 5", "EVE     ", "   25", "05-06-2026", " 1", ""},
        {5, false, " 6", std::string(8, '\0'), "", "          ", "", ""},
        {9, false, "10", std::string(8, '\0'), "", "          ", "", ""},
    };
    for (const RowCase& r : rows) {
        SCOPED_TRACE(r.row);
        const int y = rowY(r.row);
        // Cells of a scored entry are raised, those of an empty one sunken, which is the same
        // frame with its two colours swapped.
        const int light = r.scored ? 15 : 8, dark = r.scored ? 8 : 15;
        // The rank is raised in every row, with or without a score.
        expectFrame(shot, y - 1, 95, 15, 30, 15, 8);
        expectCellText(shot, 97, y + 1, 123, y + 12, r.rank, true, 103, y + 3, 4);
        expectFrame(shot, y - 2, 137, 17, 78, light, dark);
        expectCellText(shot, 139, y, 213, y + 13, r.name, false, 145, y);
        expectFrame(shot, y - 2, 227, 17, 52, light, dark);
        expectCellText(shot, 229, y, 277, y + 13, r.score, true, 235, y + 3);
        expectFrame(shot, y - 2, 294, 17, 95, light, dark);
        expectCellText(shot, 296, y, 387, y + 13, r.date, true, 302, y + 4);
        // The round number's cell is the opposite: sunken in every row.
        expectFrame(shot, y - 1, 467, 14, 25, 8, 15);
        expectCellText(shot, 469, y + 1, 490, y + 11, r.roundNumber, true, 472, y + 3);
        // This cell follows the level code and not the score, so EVE's is sunken in a row that is
        // otherwise raised.
        const bool hasCode = !r.level.empty();
        expectFrame(shot, y - 1, 513, 14, 32, hasCode ? 15 : 8, hasCode ? 8 : 15);
        expectCellText(shot, 515, y + 1, 543, y + 11, r.level, true, 518, y + 3);
        if (!r.scored) {
            // No block in the round cell: a sunken frame on the grey.
            expectFrame(shot, y - 2, 402, 16, 56, 8, 15);
            EXPECT_EQ(colorIn(shot, 430, y + 6), 7);
        }
    }
    // The date the empty entry held is blanked in the table too.
    EXPECT_EQ(std::string(highScores.slot[6].datePlayed, 10), "          ");
    // An entry with a score keeps its date.
    EXPECT_EQ(std::string(highScores.slot[1].datePlayed, 10), "01-02-2026");
}

TEST_F(TopTenTest, TheRoundCellShowsABlockOfThatRoundAndLevel) {
    fillHalfTable();
    show(0, {chr(' ')});
    const ScreenPixels& shot = modalShots().at(0);
    // In these cases Advanced adds 11 to the round (11 gives 22, 3 gives 14), while the other
    // levels use the round itself as the style.
    struct BlockCase { int row; BlockStyle style; };
    // ALICE: round 11 Advanced, style 22; BOB: round 3 Advanced, 14; CAROL: round 3 Novice, 3;
    // EVE: round 1 at level 7 (not Advanced), 1.
    for (BlockCase c : {BlockCase{0, 22}, BlockCase{1, 14}, BlockCase{2, 3}, BlockCase{4, 1}}) {
        const int y = rowY(c.row);
        ScreenPixels kept = currentScreen();
        putScreen(shot);
        // The block in the shot is wiped and painted again with the expected style. The comparison
        // reaches two pixels beyond the block on each side, so a block of the wrong size or place
        // fails as well.
        fillBox(402, y - 2, 458, y + 14, 7);
        paintBlock(static_cast<int16_t>(y - 2), 402, 16, 56, 1, c.style, 7);
        EXPECT_EQ(differingPixels(currentScreen(), shot, 400, y - 4, 460, y + 16), 0) << c.row;
        putScreen(kept);
    }
}

TEST_F(TopTenTest, NumbersTooWideForTheirCellsShowAsStars) {
    // Seven digits don't fit in five places, nor three in two, so each number is replaced by as
    // many stars as its cell has places. The -3 below fills its two places exactly and is still
    // shown.
    setEntry(1, "WIDE    ", 1234567, 123, "01-01-2001", 1);
    setEntry(2, "NEG     ", 10, -3, "01-01-2001", 1);
    show(0, {chr(' ')});
    const ScreenPixels& shot = modalShots().at(0);
    expectCellText(shot, 229, rowY(0), 277, rowY(0) + 13, "*****", true, 235, rowY(0) + 3);
    expectCellText(shot, 469, rowY(0) + 1, 490, rowY(0) + 11, "**", true, 472, rowY(0) + 3);
    expectCellText(shot, 469, rowY(1) + 1, 490, rowY(1) + 11, "-3", true, 472, rowY(1) + 3);
}

// The stored name is always the full eight characters, padded with blanks. keysLeft is how many
// scripted keys must remain unread, which shows exactly when the entry ended.
struct NameCase {
    const char* what;
    std::vector<KeyPress> keys;
    std::string stored;
    size_t keysLeft;
};

TEST_F(TopTenTest, TheNameEntryTakesLettersBlankFullStopAndSlash) {
    // Ten letters leave two unread, because the eighth ends the entry without Enter. In the
    // Backspace case the first two keys find nothing to remove; then abc loses two letters and
    // gains xy, giving AXY.
    const NameCase cases[] = {
        {"lower case stored upper case", keysOf("alice\r"), "ALICE   ", 0},
        {"mixed", keysOf("Zz ./q\r"), "ZZ ./Q  ", 0},
        {"eight end it at once", keysOf("abcdefghij"), "ABCDEFGH", 2},
        {"ninth key not read", keysOf("abcdefgh") + std::vector<KeyPress>{chr(keys::kBackspace)}, "ABCDEFGH", 1},
        {"Esc gives blanks", keysOf("abc") + std::vector<KeyPress>{chr(keys::kEsc), chr('x')}, "        ", 1},
        {"Enter on empty", keysOf("\r"), "        ", 0},
        {"digits minus Right Delete ignored",
         keysOf("a1-9") + std::vector<KeyPress>{scan(keys::kRight), scan(keys::kDelete), scan(keys::kF3)} + keysOf("b\r"),
         "AB      ", 0},
        {"Backspace and Left remove",
         std::vector<KeyPress>{chr(keys::kBackspace), scan(keys::kLeft)} + keysOf("abc") +
             std::vector<KeyPress>{scan(keys::kLeft), chr(keys::kBackspace)} + keysOf("xy\r"),
         "AXY     ", 0},
        {"tab, other controls and high bytes ignored", keysOf("\t\x01\xE1m\x7F\r"), "M       ", 0},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The run before has put its candidate into the table, so each case needs a new one;
        // otherwise 350 would meet an older 350 and land a slot lower.
        highScores = HighScoreTable{};
        fillHalfTable();
        gameState.level = 2;
        gameState.round = 4;
        // 350 lies between CAROL's 4000 and the 300 in slot 4, so the new entry takes slot 4,
        // which is row 3 on the screen.
        highScores.slot[kCandidateSlot].entryScore = 350;
        show(1, c.keys);
        EXPECT_EQ(nameOf(4), c.stored);
        EXPECT_EQ(highScores.slot[4].entryScore, 350);
        EXPECT_EQ(highScores.slot[4].isNewEntry, 1);
        EXPECT_EQ(modalKeysLeft(), c.keysLeft);
        // The cell is grey and raised again, with the stored name in it.
        const ScreenPixels now = currentScreen();
        const int y = rowY(3);
        expectFrame(now, y - 2, 137, 17, 78, 15, 8);
        expectCellText(now, 139, y, 213, y + 14, c.stored, false, 145, y);
    }
}

TEST_F(TopTenTest, KeysPressedWhileTheTableWasDrawnAreDropped) {
    fillHalfTable();
    // More than ALICE's 88000, so the new entry goes to slot 1.
    highScores.slot[kCandidateSlot].entryScore = 100000;
    startModalScript(keysOf("ok\r"));
    // These two keys are already waiting when the screen starts, unlike the scripted ones. If they
    // were taken as typing, the name would begin with QW.
    queueKey(chr('q'));
    queueKey(chr('w'));
    showTopTen(1);
    EXPECT_EQ(nameOf(1), "OK      ");
}

TEST_F(TopTenTest, TheNameCellIsCyanWithACursorBarUnderTheNextCharacter) {
    fillHalfTable();
    highScores.slot[kCandidateSlot].entryScore = 350;
    // Four keys mean four waits, and each shot shows the cell before its key takes effect: empty,
    // A, AB, and A again after Backspace.
    show(1, keysOf("ab") + std::vector<KeyPress>{chr(keys::kBackspace)} + keysOf("\r"));
    const int y = rowY(3), x = 145;
    ASSERT_EQ(modalShots().size(), 4u);
    struct Step { std::string name; int column; };
    // The column counts from 1 and is always one more than the length of the name.
    const Step steps[] = {{"", 1}, {"A", 2}, {"AB", 3}, {"A", 2}};
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const ScreenPixels& shot = modalShots()[k];
        // Sunken cyan cell: dark edge on the top and left.
        expectFrame(shot, y - 2, 137, 17, 78, 8, 15);
        // The name in black on cyan and the bar, nothing else: the removed glyph is gone.
        ScreenPixels expected = withText(shot, 139, y, 213, y + 14, 3, steps[k].name, false, x, y, 0);
        ScreenPixels kept = currentScreen();
        // withText has put the live screen back, so its result must be shown again before the bar
        // can be added to it.
        putScreen(expected);
        const int c = steps[k].column;
        // The bar is 9 pixels wide and 3 high, since both corners are filled: column 1 covers x
        // 145 to 153, column 3 covers 161 to 169.
        fillBox(x + 8 * c - 8, y + 11, x + 8 * c, y + 13, 0);
        expected = currentScreen();
        putScreen(kept);
        EXPECT_EQ(differingPixels(expected, shot, 139, y, 213, y + 14), 0);
    }
}

TEST_F(TopTenTest, ATieGoesBelowTheOlderEntryAndTheCandidateSlotHoldsWhatDroppedOut) {
    // The scores fall from 1000 in slot 1 to 100 in slot 10, so slot 5 holds 600.
    for (int n = 1; n <= 10; ++n) setEntry(n, "OLD     ", 1100 - 100 * n, 1, "01-01-2020", 1);
    // Marks the older entry of the tie; all ten names are otherwise the same, and the order could
    // not be told.
    highScores.slot[5].playerName[0] = 'F';
    highScores.slot[kCandidateSlot].entryScore = 600;  // equal to slot 5
    show(1, keysOf("new\r"));
    EXPECT_EQ(nameOf(5), "FLD     ");
    EXPECT_EQ(nameOf(6), "NEW     ");
    EXPECT_EQ(std::string(highScores.slot[6].datePlayed, 10), "12-22-2026");
    // Slots 6 to 10 each moved down one, which pushed the last entry, with its score of 100, out
    // of the table and into this slot.
    EXPECT_EQ(highScores.slot[kCandidateSlot].entryScore, 100);
}

TEST_F(TopTenTest, TheTitleIsBlockLettersWithAShadowFourPixelsDownAndRight) {
    // The fixture's pattern has to go first, or its pixels would be compared and counted along
    // with the title.
    clearScreen();
    // The row comes before the column here, whereas drawBlockText below takes x first.
    drawShadowedTitle(38, 175, "Zorbel Top 10", 4, 0);
    ScreenPixels title = currentScreen();
    clearScreen();
    int16_t x = 179, y = 42;
    // The shadow must be drawn first, so that the red letters cover it where the two overlap.
    drawBlockText("Zorbel Top 10", x, y, 24, 0, 8, 8);
    // Both are set again, because drawing the shadow has moved the pen.
    x = 175, y = 38;
    drawBlockText("Zorbel Top 10", x, y, 24, 0, 4, 0);
    EXPECT_EQ(differingPixels(title, currentScreen()), 0);
    int red = 0;
    for (uint8_t p : title) red += p == 4;
    // Two blank screens would also be equal, so this makes sure that red letters were really
    // drawn.
    EXPECT_GT(red, 500);
}

}  // namespace
