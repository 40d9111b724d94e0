// The top-10 file in the browser's storage. The page mounts IndexedDB on the
// game's folder and reads it before start-up; here the save's flush puts the
// folder into storage, and any other change of "Zobl.dat" goes at the game's
// next wait. The file's identity, size and time of
// change tell a change, so nothing is written while the table stays as it is
// (the storage itself goes by the time of change too).
//
// A game in another tab of the same site may save meanwhile. When the page
// comes back to the player (focus, or the tab shown again) the folder is read
// from storage afresh, so that the table a save reads and merges into is the
// one stored last.
#include <emscripten.h>

#include <sys/stat.h>

#include <string>

#include "model/high_scores.h"
#include "platform/files.h"
#include "platform/web/web_backend.h"

namespace {

struct FileMark {
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    long long changedNs = 0;

    bool operator==(const FileMark&) const = default;
};

FileMark storedMark;
bool refreshWanted = false;
bool folderChanged = false;

FileMark markOf(const char* name) {
    struct stat info {};
    if (stat(name, &info) != 0) return {};
    return {true, info.st_ino, info.st_size,
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

}  // namespace

EM_JS(int, pageKeepsScores, (), {
    return zorbelkanPage.keepsScores ? 1 : 0;
});

// Writes the game's folder to IndexedDB and waits until it is done; 0 when the browser refused.
EM_ASYNC_JS(int, storeFolderInPage, (), {
    return (await zorbelkanPage.storeFolder()) ? 1 : 0;
});

// Reads the game's folder from IndexedDB afresh and waits until it is done.
EM_ASYNC_JS(void, readFolderInPage, (), {
    await zorbelkanPage.readFolder();
});

namespace {

// The browser's storage is this build's disk, and storing the folder is the
// save's flush: a store the browser refuses (its storage full or blocked)
// fails the flush as a write-protected disk does, so the game shows its box
// (any key tries again, Esc gives up) and the score is not lost unsaid.
int16_t storeAtTheFlush(FileStep step, const std::string& name) {
    if (step != FileStep::Sync || name != kHighScoreFileName || !pageKeepsScores()) return 0;
    if (!storeFolderInPage()) return errnum::kPermissionDenied;
    storedMark = markOf(kHighScoreFileName);
    return 0;
}

}  // namespace

void noteStoredScores() {
    storedMark = markOf(kHighScoreFileName);
    setFileFaultHook(storeAtTheFlush);
}

void refreshScoresLater() { refreshWanted = true; }

void storeFolderLater() { folderChanged = true; }

void keepScoresInStorage() {
    if (!pageKeepsScores()) return;
    FileMark now = markOf(kHighScoreFileName);
    if ((now != storedMark || folderChanged) && storeFolderInPage()) {
        storedMark = now;
        folderChanged = false;
    }
    if (refreshWanted) {
        refreshWanted = false;
        readFolderInPage();
        noteStoredScores();
    }
}
