// Where the window is remembered between runs: window.ini read, written and
// refused when it is not the game's.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/user_folders.h"
#include "platform/window/key_bindings.h"
#include "platform/window/window_place.h"

namespace {

// Checks that the window's place survives being written and read back, that altered texts are
// refused whole, and that the path is worked out from the environment. Text goes through
// formatWindowPlace and parseWindowPlace alone first, then through files with saveWindowPlace and
// loadWindowPlace. Tests that touch the disk work inside a Folder, a new directory removed with
// everything in it when the object goes out of scope. The path tests change environment variables
// of the whole process, so they note the old values first.
struct Folder {
    std::string path;
    Folder() {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/zorbelkan-place-XXXXXX";
        path = mkdtemp(name);
    }
    ~Folder() {
        // The form with an error code reports a failure there instead of throwing, which matters
        // in a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

bool samePlace(const WindowPlace& a, const WindowPlace& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.maximised == b.maximised &&
           a.fullScreen == b.fullScreen && a.symbols == b.symbols;
}

// Covers negative positions, as on a screen left of or above the main one, and both values of each
// flag.
TEST(WindowPlace, WhatIsWrittenIsReadBack) {
    for (const WindowPlace& place : {WindowPlace{10, 20, 960, 720, false, false}, WindowPlace{-300, -5, 1280, 960, true, false},
                                     WindowPlace{0, 0, 160, 120, true, true}, WindowPlace{2500, 40, 800, 600, false, true},
                                     WindowPlace{5, 6, 640, 480, false, false, true}}) {
        auto back = parseWindowPlace(formatWindowPlace(place));
        // Ends the test if the text was refused, since back is dereferenced next.
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(samePlace(*back, place)) << formatWindowPlace(place);
    }
}

// Starts from a text that is accepted, so that each refusal below can be put down to what was
// changed in it.
TEST(WindowPlace, TextsTheGameDidNotWriteAreRefused) {
    const std::string good = "[window]\nx=1\ny=2\nwidth=640\nheight=480\nmaximised=0\nfullscreen=1\n";
    ASSERT_TRUE(parseWindowPlace(good).has_value());
    // symbols is the one key that may be missing; leaving out fullscreen, as one of the bad texts
    // does, gets the whole text refused.
    EXPECT_FALSE(parseWindowPlace(good)->symbols) << "a file from before the symbols: off";
    ASSERT_TRUE(parseWindowPlace(good + "symbols=1\n").has_value());
    EXPECT_TRUE(parseWindowPlace(good + "symbols=1\n")->symbols);
    // When symbols is there it follows the rules of the other flags: 0 or 1, and given once.
    EXPECT_FALSE(parseWindowPlace(good + "symbols=2\n").has_value());
    EXPECT_FALSE(parseWindowPlace(good + "symbols=1\nsymbols=0\n").has_value());
    // Comment lines and Windows line ends are accepted.
    ASSERT_TRUE(parseWindowPlace("# a comment\r\n[window]\r\nx=1\r\ny=2\r\nwidth=640\r\nheight=480\r\nmaximised=0\r\nfullscreen=1\r\n").has_value());
    // Numbers must be whole and fill the rest of the line: "1.5", " 1", "-" and an empty value are
    // refused, and so is 99999999999, which is more than a 32-bit int holds (2147483647).
    const char* bad[] = {
        "",
        "x=1\ny=2\nwidth=640\nheight=480\nmaximised=0\nfullscreen=1\n",             // no header
        "[other]\nx=1\ny=2\nwidth=640\nheight=480\nmaximised=0\nfullscreen=1\n",   // someone else's
        "[window]\nx=1\ny=2\nwidth=640\nheight=480\nmaximised=0\n",                // a key missing
        "[window]\nx=1\nx=1\ny=2\nwidth=640\nheight=480\nmaximised=0\nfullscreen=1\n",  // twice
        "[window]\nx=1\ny=2\nwidth=0\nheight=480\nmaximised=0\nfullscreen=1\n",    // no size
        "[window]\nx=1\ny=2\nwidth=-640\nheight=480\nmaximised=0\nfullscreen=1\n",
        "[window]\nx=1\ny=2\nwidth=640\nheight=480\nmaximised=2\nfullscreen=1\n",  // no flag
        "[window]\nx=99999999999\ny=2\nwidth=640\nheight=480\nmaximised=0\nfullscreen=1\n",
        "[window]\nx=1.5\ny=2\nwidth=640\nheight=480\nmaximised=0\nfullscreen=1\n",
        "[window]\nx= 1\ny=2\nwidth=640\nheight=480\nmaximised=0\nfullscreen=1\n",
        "[window]\nx=\ny=2\nwidth=640\nheight=480\nmaximised=0\nfullscreen=1\n",
        "[window]\nx=-\ny=2\nwidth=640\nheight=480\nmaximised=0\nfullscreen=1\n",
        "[window]\nx=1\ny=2\nwidth=640\nheight=480\nmaximised=0\nfullscreen=1\ncolour=7\n",  // a foreign line
        "[window]\nx=1\ny=2\nwidth=640\nheight=480\nmaximised=0\nfullscreen=1\njunk\n",
        "\x89PNG\r\n\x1a\n",
    };
    for (const char* text : bad) EXPECT_FALSE(parseWindowPlace(text).has_value()) << text;
}

TEST(WindowPlace, ThePathFollowsXdgConfigHomeOrHome) {
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copies are needed because setenv and unsetenv may invalidate what getenv returned.
    std::string savedConfig = oldConfig ? oldConfig : "", savedHome = oldHome ? oldHome : "";
    setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(windowPlacePath(), "/somewhere/config/zorbelkan/window.ini");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(windowPlacePath(), "/home/player/.config/zorbelkan/window.ini");
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ(windowPlacePath(), "/home/player/.config/zorbelkan/window.ini") << "a relative folder is ignored";
    if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

TEST(WindowPlace, SavedWholeIntoAFolderMadeForItAndLoadedBack) {
    Folder folder;
    // Neither config nor zorbelkan exists yet, so the save has to make both folders.
    std::string path = folder.path + "/config/zorbelkan/window.ini";
    EXPECT_FALSE(loadWindowPlace(path).has_value()) << "no file yet";
    WindowPlace place{30, 40, 1000, 750, true, false};
    ASSERT_TRUE(saveWindowPlace(path, place));
    auto back = loadWindowPlace(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(samePlace(*back, place));
    // Nothing is left beside it.
    int files = 0;
    // Each regular file adds one. A count of exactly 1 means that the save left no helper file
    // next to window.ini.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path + "/config/zorbelkan")) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
    // Saved again over it.
    place.fullScreen = true;
    // The file exists this time, so this checks that a save replaces it, with the changed flag
    // read back below.
    ASSERT_TRUE(saveWindowPlace(path, place));
    EXPECT_TRUE(loadWindowPlace(path)->fullScreen);
}

TEST(WindowPlace, ABadOrUnreadableFileIsIgnoredAndAFailedSaveLeavesTheOldOne) {
    Folder folder;
    std::string path = folder.path + "/window.ini";
    // A plain run of 100000 x's, with no header and no keys.
    std::ofstream(path) << std::string(100000, 'x');
    EXPECT_FALSE(loadWindowPlace(path).has_value()) << "too large to be ours";
    std::filesystem::remove(path);
    // A folder now takes the very name of the file, so loading and saving both have to fail, and
    // the folder must still be there afterwards.
    std::filesystem::create_directory(path);
    EXPECT_FALSE(loadWindowPlace(path).has_value()) << "a folder";
    EXPECT_FALSE(saveWindowPlace(path, WindowPlace{0, 0, 640, 480, false, false})) << "a folder is not replaced";
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // A file where the folder should be: the save fails, nothing breaks.
    std::string blocked = folder.path + "/file";
    std::ofstream(blocked) << "x";
    // No folder can be made beneath a regular file, so the save must return false.
    EXPECT_FALSE(saveWindowPlace(blocked + "/zorbelkan/window.ini", WindowPlace{0, 0, 640, 480, false, false}));
    // An empty path is refused by saving and loading alike.
    EXPECT_FALSE(saveWindowPlace("", WindowPlace{0, 0, 640, 480, false, false}));
    EXPECT_FALSE(loadWindowPlace("").has_value());
}
// Without a usable HOME (unset, or a relative path) the data folder,
// keys.ini and window.ini all take the home the user database gives.
TEST(WindowPlace, WithoutAUsableHomeAllThePlayersFilesTakeTheUserDatabasesHome) {
    const passwd* entry = getpwuid(getuid());
    ASSERT_TRUE(entry && entry->pw_dir && entry->pw_dir[0] == '/') << "the test needs a user with a home";
    // Copied because getpwuid returns storage that a later call may overwrite, and the functions
    // tested below may look the user up again.
    const std::string databaseHome = entry->pw_dir;
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    const char* names[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    std::string saved[2];
    // Tells a variable that was unset from one that was set but empty; both leave an empty string
    // in saved.
    bool wasSet[2];
    for (int i = 0; i < 2; ++i) {
        const char* value = std::getenv(names[i]);
        wasSet[i] = value != nullptr;
        saved[i] = value ? value : "";
        // Both must be out of the way, or they would decide the folders and the home would not
        // show in the paths.
        unsetenv(names[i]);
    }
    // The cast gives all three list entries the type const char*; a bare nullptr would leave the
    // list without a common type. The three values are HOME unset, relative and empty.
    for (const char* home : {static_cast<const char*>(nullptr), "relative/home", ""}) {
        SCOPED_TRACE(home ? std::string("HOME=") + home : std::string("HOME unset"));
        if (home) setenv("HOME", home, 1);
        else unsetenv("HOME");
        EXPECT_EQ(userHome(), databaseHome);
        EXPECT_EQ(userDataHome(), databaseHome + "/.local/share");
        EXPECT_EQ(keyBindingsPath(), databaseHome + "/.config/zorbelkan/keys.ini");
        EXPECT_EQ(windowPlacePath(), databaseHome + "/.config/zorbelkan/window.ini");
    }
    // With an absolute HOME the user database no longer counts, even though both XDG variables are
    // still unset.
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(windowPlacePath(), "/home/player/.config/zorbelkan/window.ini") << "a HOME of its own counts first";
    EXPECT_EQ(userDataHome(), "/home/player/.local/share");
    // Variables that were unset at the start need nothing here, as they have stayed unset since
    // the loop above.
    for (int i = 0; i < 2; ++i)
        if (wasSet[i]) setenv(names[i], saved[i].c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
}

}  // namespace
