/*
 * Shows the top-ten table and lets the player type a name into a new entry's row. showTopTen
 * clears the old marks before admission and sorting, so a mark found afterwards can only come from
 * this call. The rows are drawn straight from the shared highScores, which drawing and name entry
 * also change in place. Name entry works on a string of its own, which is padded and copied into
 * the entry at the end.
 */
#include "scores/top_ten.h"

#include <cstring>
#include <string>

#include "draw/blocks.h"
#include "draw/frames.h"
#include "draw/lettering.h"
#include "model/game_state.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "model/high_scores.h"
#include "text/graphics_text.h"

namespace {

constexpr int16_t kFirstRowY = 110;
constexpr int16_t kRowSpacing = 20;
constexpr int16_t kNameTextX = 145;
constexpr int kNameLength = 8;

void text8x8(std::string_view text, int16_t x, int16_t y, int16_t color) { drawText8x8(text, x, y, 8, 0, color); }
void text8x14(std::string_view text, int16_t x, int16_t y, int16_t color) { drawText8x14(text, x, y, 8, 0, color); }

// A number right-aligned in width characters; one too wide for its cell (only
// an edited file holds such) shows as a row of asterisks.
std::string rightAligned(long value, size_t width) {
    std::string digits = std::to_string(value);
    // This test also keeps the unsigned subtraction below from wrapping. The value 42 in width 5
    // becomes three blanks and "42".
    if (digits.size() > width) return std::string(width, '*');
    return std::string(width - digits.size(), ' ') + digits;
}

const char* levelCode(int16_t level) {
    switch (level) {
        case 1: return "NVC";
        case 2: return "INT";
        case 3: return "ADV";
        // An empty string rather than a null pointer, as drawRow reads its first character and
        // draws it.
        default: return "";
    }
}

// Rows count from 0 and slots from 1: r = 2 draws slot 3 at y = 110 + 40 = 150.
void drawRow(int r) {
    HighScoreEntry& entry = highScores.slot[r + 1];
    const int16_t y = static_cast<int16_t>(kFirstRowY + kRowSpacing * r);
    const bool scored = entry.entryScore > 0;
    // Entries with a score stand out; empty ones are sunk into the panel.
    const int16_t light = scored ? 15 : 8;
    const int16_t dark = scored ? 8 : 15;

    drawBevelFrame(y - 1, 95, 15, 30, 15, 8);
    text8x8(rightAligned(r + 1, 2), 103, y + 3, 4);

    drawBevelFrame(y - 2, 137, 17, 78, light, dark);
    // The name fills its array without a terminating zero, so its length is passed along.
    text8x14(std::string_view(entry.playerName, sizeof entry.playerName), kNameTextX, y, 0);

    drawBevelFrame(y - 2, 227, 17, 52, light, dark);
    if (scored) text8x8(rightAligned(entry.entryScore, 5), 235, y + 3, 0);

    // This changes the table itself: an entry without a score gets a date of blanks, so its zero
    // bytes are not drawn as characters.
    if (entry.entryScore == 0) std::memset(entry.datePlayed, ' ', sizeof entry.datePlayed);
    drawBevelFrame(y - 2, 294, 17, 95, light, dark);
    text8x8(std::string_view(entry.datePlayed, sizeof entry.datePlayed), 302, y + 4, 0);

    // The round played decides here, not the score: the block's style is worked out from level and
    // round, and without a round the cell shows only a frame.
    if (entry.roundPlayed > 0)
        paintBlock(y - 2, 402, 16, 56, 1, blockStyleFor(entry.levelPlayed, 1, entry.roundPlayed), 7);
    else
        drawBevelFrame(y - 2, 402, 16, 56, light, dark);

    drawBevelFrame(y - 1, 467, 14, 25, 8, 15);
    if (scored) text8x8(rightAligned(entry.roundPlayed, 2), 472, y + 3, 0);

    const char* code = levelCode(entry.levelPlayed);
    if (*code != '\0')
        drawBevelFrame(y - 1, 513, 14, 32, 15, 8);
    else
        drawBevelFrame(y - 1, 513, 14, 32, 8, 15);
    text8x8(code, 518, y + 3, 0);
}

void drawTable() {
    clearScreen();
    drawRaisedBox(30, 80, 283, 480, 7, 7, 15, 8);
    drawGroovedFrame(29, 76, 315, 562, 15, 7, 8);
    drawBevelFrame(40, 155, 45, 340, 15, 8);
    drawShadowedTitle(38, 175, "Zorbel Top 10", 4, 0);
    drawBevelFrame(90, 93, 13, 455, 15, 8);
    int16_t penX = 98, penY = 93;
    drawText8x8("Rank   Player       Score        Date       Round Played   Level", penX, penY, 7, 0, 1);
    // The last row starts at y = 290, and the panel ends at 313; an eleventh row would not fit.
    for (int r = 0; r < kTopTen; ++r) drawRow(r);
}

KeyPress waitForKey() {
    KeyPress key;
    do {
        key = readKeyPress();
    } while (key.none());
    return key;
}

// Lower-case letters are refused, which is why enterPlayerName passes in the key's upper-case
// character. replayFileNameFor covers the same set, so a letter added here would become "-" there.
bool acceptedInName(uint8_t code) { return code == ' ' || code == '.' || code == '/' || (code >= 'A' && code <= 'Z'); }

}  // namespace

void showTopTen(int16_t mode) {
    for (int n = 1; n <= kTopTen; ++n) highScores.slot[n].isNewEntry = 0;
    if (qualifiesForTopTen()) admitCandidate(gameState.level, gameState.round);
    sortHighScores();
    const int newSlot = findNewEntry();
    // An empty table returns before anything is drawn and without waiting for a key.
    if (isTableEmpty()) return;

    drawTable();
    flushKeys();

    // In mode 0, or with no new entry, control falls through to the wait for a key. After name
    // entry the function returns without that wait.
    if (mode == 1 && newSlot != 0) {
        HighScoreEntry& entry = highScores.slot[newSlot];
        const int16_t y = static_cast<int16_t>(kFirstRowY + kRowSpacing * (newSlot - 1));
        drawRaisedBox(y - 2, 137, 17, 78, 3, 3, 8, 15);
        std::string name;
        enterPlayerName(name, y, kNameTextX);
        // Repainting the cell removes the entry colour and the cursor, and the name with them, so
        // the name is drawn again below.
        drawRaisedBox(y - 2, 137, 17, 78, 7, 7, 15, 8);
        // Blanks fill the name up to the eight bytes that memcpy reads: "ANN" gets five, and a
        // name given up with Esc becomes eight.
        name.resize(kNameLength, ' ');
        std::memcpy(entry.playerName, name.data(), kNameLength);
        text8x14(std::string_view(entry.playerName, kNameLength), kNameTextX, y, 0);
        return;
    }
    waitForKey();
}

namespace {

// The letters of a name come from the keyboard's layout, whatever keys the player bound.
struct TypingName {
    // Tied to the object's lifetime, so each return from enterPlayerName switches the mode off
    // again.
    TypingName() { setTypingName(true); }
    ~TypingName() { setTypingName(false); }
    // A copy would switch the mode off when the first of the two objects was destroyed.
    TypingName(const TypingName&) = delete;
    TypingName& operator=(const TypingName&) = delete;
};

}  // namespace

void enterPlayerName(std::string& name, int16_t y, int16_t x) {
    // It needs a name: an unnamed temporary would be destroyed at the end of this statement.
    const TypingName typing;
    name.clear();
    int oldColumn = 1;
    int newColumn = 1;
    for (;;) {
        // Erase first, then draw: at the start both columns are 1, and the other order would wipe
        // the cursor. Columns count from 1, so after two letters the cursor is in column 3, from x
        // + 16 to x + 24.
        fillBox(x + 8 * oldColumn - 8, y + 11, x + 8 * oldColumn, y + 13, 3);
        fillBox(x + 8 * newColumn - 8, y + 11, x + 8 * newColumn, y + 13, 0);

        KeyPress key = waitForKey();
        uint8_t code = key.upperChar();
        // Comparing with this copy shows whether the key changed the name; if not, the text and
        // columns stay as they are.
        std::string before = name;
        if (acceptedInName(code)) {
            if (name.size() < kNameLength) name.push_back(static_cast<char>(code));
        } else if (code == keys::kEnter) {
            return;
        } else if (code == keys::kEsc) {
            name.clear();
            return;
        }
        if ((key.isChar(keys::kBackspace) || key.isScan(keys::kLeft)) && !name.empty()) name.pop_back();
        if (name == before) continue;

        oldColumn = newColumn;
        newColumn = static_cast<int>(name.size()) + 1;
        // Text is transparent: painting the old text in the cell's colour wipes
        // a removed glyph before the new text goes on.
        text8x14(name.size() < before.size() ? before : name, x, y, 3);
        text8x14(name, x, y, 0);
        // The eighth letter ends the entry by itself, without Enter.
        if (name.size() == kNameLength) return;
    }
}

// The shadow goes first, 4 pixels right and down, and the face is drawn over it. The pen is set
// anew for the second pass because drawing takes it as a variable to move.
void drawShadowedTitle(int16_t y, int16_t x, const std::string& text, int16_t faceColor, int16_t shadowColor) {
    int16_t penX = static_cast<int16_t>(x + 4), penY = static_cast<int16_t>(y + 4);
    drawBlockText(text, penX, penY, 24, 0, 8, 8);
    penX = x;
    penY = y;
    drawBlockText(text, penX, penY, 24, 0, faceColor, shadowColor);
}
