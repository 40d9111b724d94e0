// Files the game makes are made new: a link or a file planted under the name
// (or under a temporary name the game might use) is never written through.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/game_folder.h"
#include "platform/new_files.h"
#include "platform/window/screenshot.h"
#include "support/sim_session.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The names in folder, sorted.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration comes in no fixed order, so the names are sorted before the tests
    // compare them with lists written in ascending order.
    std::sort(names.begin(), names.end());
    return names;
}

mode_t modeOf(const std::string& path) {
    struct stat info {};
    // stat follows a link to its target, and the mask drops the file type but keeps the permission
    // bits. A path that cannot be read gives 0, which fails the comparison with 0644 instead of
    // stopping the test.
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(NewFiles, ReplacingPutsANewFileWhereAFileOrALinkWas) {
    TempFolder folder;
    writeFileBytes(folder.file("victim"), bytesOf("the player's own data"));
    // The umask belongs to the whole process, so it is fixed here to make the mode predictable
    // (0666 & ~022 = 0644) and put back after the loop. The loop uses only EXPECT checks, so a
    // failed one does not skip that.
    const mode_t mask = ::umask(022);
    struct Case { const char* what; std::string name; };
    fs::create_symlink(folder.file("victim"), folder.file("link.ini"));
    writeFileBytes(folder.file("old.ini"), bytesOf("old"));
    for (const Case& c : {Case{"a new name", "new.ini"}, Case{"a link to another file", "link.ini"},
                          Case{"an old file", "old.ini"}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(replaceFileWith(folder.file(c.name), "[window]\n"), 0);
        // Reading the contents back would also succeed through a link, so the name itself must be
        // shown to be a plain file now.
        EXPECT_FALSE(fs::is_symlink(folder.file(c.name)));
        EXPECT_EQ(readFileBytes(folder.file(c.name)), bytesOf("[window]\n"));
        EXPECT_EQ(modeOf(folder.file(c.name)), 0644u) << "0666 less the umask";
    }
    ::umask(mask);
    EXPECT_EQ(readFileBytes(folder.file("victim")), bytesOf("the player's own data"));
    // The whole listing is compared, so a leftover under whatever name would show up as a fifth
    // entry.
    EXPECT_EQ(namesIn(folder.path), (std::vector<std::string>{"link.ini", "new.ini", "old.ini", "victim"}))
        << "no temporary file is left";
    // The parent folder does not exist. The errno value itself is the result, and 0 means success.
    EXPECT_EQ(replaceFileWith(folder.file("gone/x.ini"), "x"), ENOENT);
}

TEST(NewFiles, CreatingNewLeavesEveryNameThatIsTakenAlone) {
    TempFolder folder;
    writeFileBytes(folder.file("victim"), bytesOf("keep"));
    writeFileBytes(folder.file("taken.png"), bytesOf("someone's picture"));
    fs::create_symlink(folder.file("victim"), folder.file("link.png"));
    // The target does not exist. An ordinary creating open would follow this link and make the
    // target, so the name has to count as taken although fs::exists would report false for it.
    fs::create_symlink(folder.file("made-by-link"), folder.file("dangling.png"));
    fs::create_directory(folder.file("folder.png"));
    for (const char* name : {"taken.png", "link.png", "dangling.png", "folder.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(createNewFileWith(folder.file(name), "PNG"), EEXIST);
    }
    EXPECT_EQ(readFileBytes(folder.file("victim")), bytesOf("keep"));
    EXPECT_EQ(readFileBytes(folder.file("taken.png")), bytesOf("someone's picture"));
    // Had the dangling link been followed, its target would exist by now.
    EXPECT_FALSE(fs::exists(folder.file("made-by-link")));
    EXPECT_EQ(createNewFileWith(folder.file("free.png"), "PNG"), 0);
    EXPECT_EQ(readFileBytes(folder.file("free.png")), bytesOf("PNG"));
    EXPECT_EQ(namesIn(folder.path), (std::vector<std::string>{"dangling.png", "folder.png", "free.png", "link.png",
                                                               "taken.png", "victim"}))
        << "no temporary file is left";
}

// F12 in a folder where the names of the coming seconds were planted: the
// shot goes under the first name nothing stands under.
TEST(NewFiles, AScreenshotSkipsNamesPlantedForIt) {
    TempFolder folder;
    // The working folder is shared by the whole process. The screenshot is saved under a bare
    // name, so the test moves into its own folder and goes back at the end.
    const std::string previous = fs::current_path().string();
    fs::current_path(folder.path);
    writeFileBytes("victim", bytesOf("keep"));
    fs::create_symlink(folder.file("victim"), "zorbelkan-20260307-090502.png");
    fs::create_symlink(folder.file("made-by-link"), "zorbelkan-20260307-090502-2.png");
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 2 mean March 2026 and the stamp reads
    // 20260307-090502.
    when.tm_year = 126, when.tm_mon = 2, when.tm_mday = 7, when.tm_hour = 9, when.tm_min = 5, when.tm_sec = 2;
    // Starts at a value that is neither success nor an errno, so the 0 checked below must have
    // been written by the call.
    int error = -1;
    const std::string name = saveScreenshotFile(when, "PICTURE", error);
    EXPECT_EQ(error, 0);
    // The plain name and the one ending in -2 are both links, one live and one dangling, so the
    // count goes on to -3.
    EXPECT_EQ(name, "zorbelkan-20260307-090502-3.png");
    EXPECT_EQ(readFileBytes(name), bytesOf("PICTURE"));
    EXPECT_EQ(readFileBytes("victim"), bytesOf("keep"));
    EXPECT_FALSE(fs::exists("made-by-link"));
    // A folder that cannot be written: no name, the reason.
    fs::create_directory("sub");
    fs::current_path("sub");
    // Removing the folder the process stands in makes file creation fail with ENOENT even for
    // root, whom permission bits would not stop.
    fs::remove(folder.file("sub"));
    EXPECT_EQ(saveScreenshotFile(when, "PICTURE", error), "");
    EXPECT_EQ(error, ENOENT);
    fs::current_path(previous);
}

// The font copied into a new game folder: links planted under the font's
// name or the old temporary name write nothing through.
TEST(NewFiles, TheFontCopyWritesThroughNoPlantedLink) {
    TempFolder tree;
    const std::string previous = fs::current_path().string();
    writeFileBytes(tree.file("installed.fnt"), {0xFD, 1, 2, 3, 0x1A});
    writeFileBytes(tree.file("victim"), bytesOf("keep"));
    const std::string game = tree.file("game");
    fs::create_directory(game);
    fs::create_symlink(tree.file("victim"), game + "/zobl.fnt.part");
    fs::create_symlink(tree.file("made-by-link"), game + "/zobl.fnt");
    EXPECT_EQ(enterGameFolder({game, GameFolderKind::Given}, tree.file("installed.fnt")), "");
    // The working folder is put back before the checks, whatever the call did to it.
    fs::current_path(previous);
    EXPECT_FALSE(fs::is_symlink(game + "/zobl.fnt"));
    EXPECT_EQ(readFileBytes(game + "/zobl.fnt"), (Bytes{0xFD, 1, 2, 3, 0x1A}));
    EXPECT_EQ(readFileBytes(tree.file("victim")), bytesOf("keep"));
    EXPECT_FALSE(fs::exists(tree.file("made-by-link")));
    // The link planted as zobl.fnt.part is still listed: it was neither followed nor cleared away.
    // Only zobl.fnt was replaced by a real file, and no third name remains.
    EXPECT_EQ(namesIn(game), (std::vector<std::string>{"zobl.fnt", "zobl.fnt.part"}));
}

}  // namespace
