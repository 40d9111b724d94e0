/*
 * Turns an error number into a message box, waits for a key, then either returns so that the
 * failed step can run again or ends the program with a line for the terminal. onRuntimeError is
 * the installed entry and passes straight to showErrorScreen, which takes its text and size from
 * errorBoxFor and its verdict from canBeRetried. The words of reasonFor go into the terminal line,
 * not into the box.
 */
#include "errors/error_screen.h"

#include <array>
#include <string>

#include "draw/frames.h"
#include "model/game_state.h"
#include "platform/files.h"
#include "platform/game_folder.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "platform/speaker.h"
#include "text/graphics_text.h"

namespace {

constexpr int16_t kBoxTop = 85;
constexpr int16_t kBoxHeight = 130;

struct ErrorBox {
    int16_t left;
    int16_t width;
    int16_t lineSpacing;
    std::array<std::string, 5> lines;
};

// All lines of a box start at the same x, so leading spaces do the indenting and an empty string
// leaves a gap. The two texts that offer Esc to quit belong to the two numbers canBeRetried
// accepts; text and verdict have to change together.
ErrorBox errorBoxFor(int16_t errorNumber) {
    switch (errorNumber) {
        case errnum::kPermissionDenied:
            return {165, 310, 22,
                    {"** DISK IS WRITE PROTECTED!!! **", "  Please remove write protect", "  and press a key to continue.",
                     "", "    Or press <ESC> to Quit."}};
        case errnum::kDiskNotReady:
            return {190, 290, 21,
                    {"** DISK DRIVE NOT READY!!! **", "Please insert disk and press", "a key to continue.", "",
                     "  Or press <ESC> to Quit."}};
        case errnum::kFileNotFound:
            return {160, 315, 20,
                    {"     ZOBL.FNT IS MISSING!!!", "  Files required for game are", "Zobl.exe    Zobl.fnt   Zobl.dat",
                     "", "  Press a key to return to DOS"}};
        default:
            return {190, 340, 20,
                    {"    ERROR   " + std::to_string(errorNumber) + "   HAS OCCURRED!!!!",
                     "Please make note of what caused the", "error and notify the author.",
                     "Use the Zorbelkan II issue tracker.", "    Press a key to return to DOS"}};
    }
}

// The texts are literals, so the returned pointer stays valid; a number without a case still gets
// a reason.
const char* reasonFor(int16_t errorNumber) {
    switch (errorNumber) {
        case errnum::kBadArgument: return "illegal function call";
        case errnum::kOverflow: return "overflow";
        case errnum::kOutOfMemory: return "out of memory";
        case errnum::kFileNotFound: return "file not found";
        case errnum::kBadFileMode: return "not in the form the game reads";
        case errnum::kDeviceIo: return "device input/output error";
        case errnum::kDiskFull: return "disk full";
        case errnum::kTooManyFiles: return "too many files open";
        case errnum::kDeviceUnavailable: return "device unavailable";
        case errnum::kPermissionDenied: return "permission denied";
        case errnum::kDiskNotReady: return "disk not ready";
        case errnum::kDiskMedia: return "disk media error";
        case errnum::kPathAccess: return "path/file access error";
        case errnum::kPathNotFound: return "path not found";
        default: return "unexpected error";
    }
}

bool canBeRetried(int16_t errorNumber) {
    return errorNumber == errnum::kPermissionDenied || errorNumber == errnum::kDiskNotReady;
}

}  // namespace

// An empty file name drops out together with its space, so the line then starts "zorbelkan: in "
// and goes on with the folder.
std::string failureLine(int16_t errorNumber, const std::string& file, const std::string& folder) {
    std::string where = file.empty() ? "in " + folder : file + " in " + folder;
    return "zorbelkan: " + where + ": " + reasonFor(errorNumber) + " (error " + std::to_string(errorNumber) + ")";
}

void onRuntimeError(int16_t errorNumber) {
    // Returning runs the failed step again; every other outcome ends the program.
    showErrorScreen(errorNumber);
}

void showErrorScreen(int16_t errorNumber) {
    const ErrorBox box = errorBoxFor(errorNumber);
    const int16_t right = static_cast<int16_t>(box.left + box.width);
    // Saved before anything is drawn, or the put-back would restore the box itself.
    SavedRect under = saveRect(box.left, kBoxTop, right, kBoxTop + kBoxHeight);

    drawRaisedBox(kBoxTop, box.left, kBoxHeight, box.width, 4, 4, 15, 8);
    drawGroovedFrame(kBoxTop, box.left, kBoxTop + kBoxHeight, right, 15, 7, 8);
    for (int m = 1; m <= 5; ++m) {
        const std::string& line = box.lines[m - 1];
        if (line.empty()) continue;
        int16_t penX = static_cast<int16_t>(box.left + 30);
        // m counts from 1, so the first line stands one spacing below the top: with spacing 22 the
        // rows are 107, 129, 151, 173 and 195, above the box's lower edge at 215. A skipped empty
        // line still uses up its row.
        int16_t penY = static_cast<int16_t>(kBoxTop + box.lineSpacing * m);
        drawText8x14(line, penX, penY, 8, 0, 14);
    }
    if (gameState.soundOn) playBeep();

    KeyPress key;
    do {
        key = readKeyPress();
    } while (key.none());
    // Ending clears the screen; the terminal is told which file failed where.
    const std::string why = failureLine(errorNumber, failingFile(), currentFolder());
    // Esc ends the program for every error number, retryable or not, and does so before the
    // put-back below.
    if (key.isChar(keys::kEsc)) endProgramAfterFailure(why);  // at once

    restoreRect(under, box.left, kBoxTop);
    // The picture is put back before this return, so the repeated step finds the screen without
    // the box.
    if (canBeRetried(errorNumber)) return;
    endProgramAfterFailure(why);
}
