// The error boxes on the headless screen, and the failed step run again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "draw/frames.h"
#include "errors/error_screen.h"
#include "model/game_state.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/program.h"
#include "model/high_scores.h"
#include "support/modal_script.h"
#include "support/sim_session.h"
#include "text/fonts.h"
#include "text/graphics_text.h"

namespace {

// One error number with its expected box, in screen pixels. The top is fixed at 85 and the height
// at 130, so left, width and spacing are what vary. Error 70 covers columns 165 to 475.
struct BoxCase {
    int16_t number;
    int16_t left, width, spacing;
    std::vector<std::string> lines;  // five, line 4 empty in all but the last kind
};

// Tests also pick entries by position: [0] must stay error 70 and [1] error 71. These two are the
// boxes a key press can retry; the others end the program. The last three share one layout and
// differ only in the number shown in the heading.
const std::vector<BoxCase>& boxCases() {
    static const std::vector<BoxCase> cases = {
        {70, 165, 310, 22,
         {"** DISK IS WRITE PROTECTED!!! **", "  Please remove write protect", "  and press a key to continue.", "",
          "    Or press <ESC> to Quit."}},
        {71, 190, 290, 21,
         {"** DISK DRIVE NOT READY!!! **", "Please insert disk and press", "a key to continue.", "",
          "  Or press <ESC> to Quit."}},
        {53, 160, 315, 20,
         {"     ZOBL.FNT IS MISSING!!!", "  Files required for game are", "Zobl.exe    Zobl.fnt   Zobl.dat", "",
          "  Press a key to return to DOS"}},
        {61, 190, 340, 20,
         {"    ERROR   61   HAS OCCURRED!!!!", "Please make note of what caused the", "error and notify the author.",
          "Use the Zorbelkan II issue tracker.", "    Press a key to return to DOS"}},
        {54, 190, 340, 20,
         {"    ERROR   54   HAS OCCURRED!!!!", "Please make note of what caused the", "error and notify the author.",
          "Use the Zorbelkan II issue tracker.", "    Press a key to return to DOS"}},
        {5, 190, 340, 20,
         {"    ERROR   5   HAS OCCURRED!!!!", "Please make note of what caused the", "error and notify the author.",
          "Use the Zorbelkan II issue tracker.", "    Press a key to return to DOS"}},
    };
    return cases;
}

// The box of a case drawn over a screen, from the table above.
ScreenPixels boxOver(const ScreenPixels& under, const BoxCase& c) {
    // Drawing goes to the one shared screen, so its present picture is kept and put back. A caller
    // can then build the expected box without disturbing a later check of currentScreen().
    ScreenPixels kept = currentScreen();
    putScreen(under);
    drawRaisedBox(85, c.left, 130, c.width, 4, 4, 15, 8);
    // The raised box takes a height and a width, while the frame takes its bottom and right edges:
    // 85 + 130 = 215, and left + width.
    drawGroovedFrame(85, c.left, 215, static_cast<int16_t>(c.left + c.width), 15, 7, 8);
    for (int m = 1; m <= 5; ++m) {
        // Rows count from 1, so the first line already lies one spacing below the top. With
        // spacing 22 the five rows are at y 107, 129, 151, 173 and 195.
        int16_t x = static_cast<int16_t>(c.left + 30), y = static_cast<int16_t>(85 + c.spacing * m);
        drawText8x14(c.lines[m - 1], x, y, 8, 0, 14);
    }
    ScreenPixels boxed = currentScreen();
    putScreen(kept);
    return boxed;
}

// Value-initialising sets every pixel to colour 0, which is the screen expected after the program
// ends.
ScreenPixels blackScreen() {
    ScreenPixels black{};
    return black;
}

class ErrorScreenTest : public ::testing::Test {
protected:
    // The pattern must be painted before it is captured, because the tests compare against this
    // copy. Those that paint again rely on paintTestPattern() giving the same picture each time.
    void SetUp() override {
        setUpFontsForTests();
        gameState = GameState{};
        paintTestPattern();
        before = currentScreen();
    }
    // The key script, fault hook and error handler outlive a test object, so they are removed here
    // to keep them from acting in the next test.
    void TearDown() override {
        stopModalScript();
        setFileFaultHook(nullptr);
        installErrorHandler(nullptr);
    }
    // The ROM sets are all the boxes need; zobl.fnt may be missing.
    static void setUpFontsForTests() { readRomFontPointers(romFont14Location, fontImageLocation); }
    ScreenPixels before{};
};

TEST_F(ErrorScreenTest, EachBoxHasItsLinesPositionsAndSpacing) {
    for (const BoxCase& c : boxCases()) {
        SCOPED_TRACE(c.number);
        paintTestPattern();
        // One key is enough for one box. A second wait would show up as a second entry in
        // modalShots(), which holds the screen as it was while a box waited.
        startModalScript({chr('k')});
        bool ended = false;
        try {
            // Returning means that the caller should try its step again; ProgramEnd means that the
            // game is over. Both are normal results here, and which one is right depends on the
            // number.
            showErrorScreen(c.number);
        } catch (const ProgramEnd&) {
            ended = true;
        }
        // This has to be an ASSERT, since the checks below index the first shot.
        ASSERT_EQ(modalShots().size(), 1u);
        const ScreenPixels expected = boxOver(before, c);
        EXPECT_EQ(differingPixels(expected, modalShots()[0]), 0);
        // The box is red with yellow text, and nothing outside it changed.
        EXPECT_EQ(colorIn(modalShots()[0], c.left + 10, 100), 4);
        // Four inclusive rectangles surround the box: the rows above it, the rows below it, and
        // the columns left and right of it. For error 70 the side strips are columns 0 to 164 and
        // 476 to 639.
        EXPECT_EQ(differingPixels(before, modalShots()[0], 0, 0, 639, 84), 0);
        EXPECT_EQ(differingPixels(before, modalShots()[0], 0, 216, 639, 349), 0);
        EXPECT_EQ(differingPixels(before, modalShots()[0], 0, 85, c.left - 1, 215), 0);
        EXPECT_EQ(differingPixels(before, modalShots()[0], c.left + c.width + 1, 85, 639, 215), 0);
        const bool retried = c.number == 70 || c.number == 71;
        EXPECT_EQ(ended, !retried);
        if (retried)
            EXPECT_EQ(differingPixels(before, currentScreen()), 0) << "the screen under the box comes back";
        else
            EXPECT_EQ(differingPixels(blackScreen(), currentScreen()), 0) << "ending clears the screen";
    }
}

TEST_F(ErrorScreenTest, EscEndsAtOnceEvenWhereAKeyWouldRetry) {
    for (int16_t number : {70, 71, 53, 61}) {
        SCOPED_TRACE(number);
        paintTestPattern();
        startModalScript({chr(keys::kEsc), chr('x')});
        EXPECT_THROW(showErrorScreen(number), ProgramEnd);
        // The spare 'x' must still be waiting, which shows that Esc alone closed the box and no
        // second key was asked for.
        EXPECT_EQ(modalKeysLeft(), 1u);
        EXPECT_EQ(differingPixels(blackScreen(), currentScreen()), 0);
    }
}

TEST_F(ErrorScreenTest, TheBeepSoundsOnlyWithTheSoundOn) {
    // Sound on comes first: the silent pass then also shows that takeRecordedTones() emptied the
    // record of the earlier beep.
    for (int16_t soundOn : {1, 0}) {
        gameState.soundOn = soundOn;
        startModalScript({chr(' ')});
        showErrorScreen(71);
        std::vector<RecordedTone> tones = takeRecordedTones();
        if (soundOn) {
            ASSERT_EQ(tones.size(), 1u);
            EXPECT_TRUE(tones[0].beep);
        } else {
            EXPECT_TRUE(tones.empty());
        }
        ASSERT_EQ(modalShots().size(), 1u) << "the box waits for its key all the same";
        EXPECT_EQ(differingPixels(boxOver(before, boxCases()[1]), modalShots()[0]), 0);
    }
}

TEST_F(ErrorScreenTest, FunctionKeysAndArrowsAlsoRetry) {
    // Both kinds of key press are covered, scan codes and plain characters. The screen needs no
    // repainting between passes, because a retry puts back the picture under the box.
    for (KeyPress key : {scan(keys::kF1), scan(keys::kLeft), chr(keys::kEnter), chr('y')}) {
        startModalScript({key});
        showErrorScreen(70);
        EXPECT_EQ(modalKeysLeft(), 0u);
        EXPECT_EQ(differingPixels(before, currentScreen()), 0);
    }
}

// The handler and the file layer together: the failed step runs again until it
// succeeds, and what follows it runs once.
class ErrorRecoveryTest : public ErrorScreenTest {
protected:
    TempFolder folder;
    // This is initialised when the fixture is constructed, before SetUp() changes the folder, so
    // it holds the folder to return to.
    std::string previous = std::filesystem::current_path().string();
    // The table is cleared so that scores found later can only come from the file. The folder
    // changes because the game opens Zobl.dat by a relative name.
    void SetUp() override {
        ErrorScreenTest::SetUp();
        installErrorHandler(onRuntimeError);
        highScores = HighScoreTable{};
        std::filesystem::current_path(folder.path);
    }
    // The process leaves the temporary folder before the folder member is destroyed, which happens
    // after TearDown().
    void TearDown() override {
        std::filesystem::current_path(previous);
        ErrorScreenTest::TearDown();
    }
};

int refusals = 0;
int16_t refuseTheFirstOpens(FileStep step, const std::string&) {
    // Zero lets the step go ahead; another value is the error number the step fails with. Steps
    // other than Open pass without using up a refusal.
    if (step != FileStep::Open || refusals <= 0) return 0;
    --refusals;
    return errnum::kPermissionDenied;
}

TEST_F(ErrorRecoveryTest, AStepThatKeepsFailingBringsTheBoxBackUntilItSucceeds) {
    // Three refusals are paired with three keys. Each box takes one key and the fourth open
    // succeeds, so a missing or extra retry upsets the counts below.
    refusals = 3;
    setFileFaultHook(refuseTheFirstOpens);
    startModalScript({chr('a'), scan(keys::kF3), chr(' ')});
    loadHighScores();
    EXPECT_EQ(modalShots().size(), 3u);
    EXPECT_EQ(modalKeysLeft(), 0u);
    for (const ScreenPixels& shot : modalShots()) EXPECT_EQ(differingPixels(boxOver(before, boxCases()[0]), shot), 0);
    EXPECT_TRUE(std::filesystem::exists("Zobl.dat"));
    // The open that succeeds creates the missing file, and loading writes no records to it.
    EXPECT_EQ(std::filesystem::file_size("Zobl.dat"), 0u);
    EXPECT_EQ(differingPixels(before, currentScreen()), 0);
}

int16_t notReadyOnTheThirdRead(FileStep step, const std::string&) {
    static int reads = 0;
    if (step != FileStep::Read) return 0;
    // The count reaches 3 only once, so the repeated read is number 4 and goes through.
    return ++reads == 3 ? errnum::kDiskNotReady : 0;
}

TEST_F(ErrorRecoveryTest, AReadThatFailsIsMadeAgainAndTheRestFollow) {
    std::vector<uint8_t> bytes(280, 0);
    // Ten records of 28 bytes, with the score's low byte at offset 8. Record 0 holds 100 and
    // record 9, at byte 260, holds 91; they land in slots 1 and 10.
    for (int n = 0; n < 10; ++n) bytes[28 * n + 8] = static_cast<uint8_t>(100 - n);
    writeFileBytes("Zobl.dat", bytes);
    setFileFaultHook(notReadyOnTheThirdRead);
    startModalScript({chr('r')});
    loadHighScores();
    EXPECT_EQ(modalShots().size(), 1u);
    // A retry that skipped or repeated a record would shift the later scores. Slot 3, for example,
    // must be 98.
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(highScores.slot[n].entryScore, 101 - n) << n;
}

int16_t fullDisk(FileStep step, const std::string&) { return step == FileStep::Open ? errnum::kDiskFull : 0; }

TEST_F(ErrorRecoveryTest, OtherNumbersEndTheProgramAndNothingAfterTheStepRuns) {
    setFileFaultHook(fullDisk);
    startModalScript({chr('r'), chr('r')});
    // A marker value set after the fixture cleared the table, so any record read would replace it.
    highScores.slot[1].entryScore = 42;
    EXPECT_THROW(loadHighScores(), ProgramEnd);
    EXPECT_EQ(modalKeysLeft(), 1u);
    EXPECT_EQ(highScores.slot[1].entryScore, 42) << "no record was read";
    EXPECT_FALSE(std::filesystem::exists("Zobl.dat"));
}

}  // namespace

namespace {

// Ending from an error box tells the terminal what failed where: the main
// prints the line and exits with the status.
TEST_F(ErrorRecoveryTest, AnEndFromAnErrorBoxCarriesStatusOneAndTheFileFolderAndReason) {
    struct Case {
        KeyPress key;
        int16_t error;
        const char* reason;
    };
    // Disk full ends on any key, but permission denied would be retried on 'r', so that case needs
    // Esc to reach the end.
    const Case cases[] = {{chr('r'), errnum::kDiskFull, "disk full (error 61)"},
                          {chr(keys::kEsc), errnum::kPermissionDenied, "permission denied (error 70)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Static storage lets the lambda below use the value without capturing it.
        static int16_t failWith;
        failWith = c.error;
        setFileFaultHook([](FileStep step, const std::string&) -> int16_t { return step == FileStep::Open ? failWith : 0; });
        startModalScript({c.key});
        try {
            loadHighScores();
            ADD_FAILURE() << "the program did not end";
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.status, 1);
            const std::string here = std::filesystem::current_path().string();
            EXPECT_EQ(end.message, "zorbelkan: Zobl.dat in " + here + ": " + c.reason);
        }
    }
}

TEST_F(ErrorRecoveryTest, AMissingOrBadFontIsNamedInTheLine) {
    struct Case {
        std::vector<uint8_t> font;  // empty: no file
        const char* reason;
    };
    // The second font has the right tag but stops after four bytes, inside the seven-byte header,
    // so it is refused as badly formed.
    const Case cases[] = {{{}, "file not found (error 53)"}, {{0xFD, 1, 2, 3}, "not in the form the game reads (error 54)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        std::filesystem::remove("zobl.fnt");
        if (!c.font.empty()) writeFileBytes("zobl.fnt", c.font);
        startModalScript({chr('x')});
        try {
            setUpFonts();
            ADD_FAILURE() << "the program did not end";
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.status, 1);
            EXPECT_EQ(end.message, "zorbelkan: zobl.fnt in " + std::filesystem::current_path().string() + ": " + c.reason);
        }
    }
}

// An empty file name drops the name but keeps the folder. A number with no text of its own still
// appears in the line, as 999 does.
TEST(FailureLine, NamesTheFolderAloneWhenNoFileFailed) {
    EXPECT_EQ(failureLine(6, "", "/games"), "zorbelkan: in /games: overflow (error 6)");
    EXPECT_EQ(failureLine(76, "Zobl.dat", "/x"), "zorbelkan: Zobl.dat in /x: path not found (error 76)");
    EXPECT_EQ(failureLine(999, "a", "/"), "zorbelkan: a in /: unexpected error (error 999)");
}

}  // namespace
