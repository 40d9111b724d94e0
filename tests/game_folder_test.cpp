// Starting the installed game: its command line, where it finds its font and
// which folder it plays in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/game_folder.h"
#include "platform/install_paths.h"
#include "platform/user_folders.h"
#include "support/sim_session.h"

namespace fs = std::filesystem;

namespace {

// Each row is one command line with all that reading it must yield. Of two opposite options the
// later one counts, so --fullscreen --window expects false. --help does not go by position: it
// beats a --version before it. One bad argument spoils the whole line, even after --help.
TEST(GameCommandLine, EachLineGivesItsVerdictAndRequests) {
    struct Case {
        std::vector<std::string> args;
        CommandLineVerdict verdict;
        // nullopt means that neither window option was given, which is kept apart from false, an
        // explicit --window.
        std::optional<bool> fullScreen;
        std::string dataDir;
        std::string problem;
        // Last and with a default, so that rows without a symbols option can leave it out; those
        // rows still expect nullopt, not false.
        std::optional<bool> symbols = std::nullopt;
    };
    using V = CommandLineVerdict;
    const Case cases[] = {
        {{}, V::Play, std::nullopt, "", ""},
        {{"--fullscreen"}, V::Play, true, "", ""},
        {{"--window"}, V::Play, false, "", ""},
        {{"--fullscreen", "--window"}, V::Play, false, "", ""},
        {{"--window", "--fullscreen"}, V::Play, true, "", ""},
        {{"--data-dir", "/tmp/z"}, V::Play, std::nullopt, "/tmp/z", ""},
        {{"--data-dir=rel/dir", "--fullscreen"}, V::Play, true, "rel/dir", ""},
        {{"--symbols"}, V::Play, std::nullopt, "", "", true},
        {{"--window", "--symbols", "--data-dir", "d"}, V::Play, false, "d", "", true},
        {{"--no-symbols"}, V::Play, std::nullopt, "", "", false},
        {{"--symbols", "--no-symbols"}, V::Play, std::nullopt, "", "", false},
        {{"--no-symbols", "--symbols"}, V::Play, std::nullopt, "", "", true},
        {{"--help"}, V::Help, std::nullopt, "", ""},
        {{"-h"}, V::Help, std::nullopt, "", ""},
        {{"--version"}, V::Version, std::nullopt, "", ""},
        {{"--version", "--help"}, V::Help, std::nullopt, "", ""},
        {{"--data-dir"}, V::Bad, std::nullopt, "", "--data-dir needs a folder"},
        {{"--data-dir", ""}, V::Bad, std::nullopt, "", "--data-dir needs a folder"},
        {{"--data-dir="}, V::Bad, std::nullopt, "", "--data-dir needs a folder"},
        {{"--fullscreen", "--bogus"}, V::Bad, std::nullopt, "", "unknown option --bogus"},
        {{"--help", "-x"}, V::Bad, std::nullopt, "", "unknown option -x"},
        {{"somefile"}, V::Bad, std::nullopt, "", "unexpected argument somefile"},
        {{"--replay", "a.zrp", "--last-key-shot", "end.png"}, V::Play, std::nullopt, "", ""},
        {{"--last-key-shot", "end.png"}, V::Bad, std::nullopt, "", "--last-key-shot goes with --replay"},
        {{"--replay", "a.zrp", "--last-key-shot"}, V::Bad, std::nullopt, "", "--last-key-shot needs a file"},
    };
    for (const Case& c : cases) {
        // Brackets round each argument keep an empty one visible: --data-dir followed by "" is
        // traced as [--data-dir][].
        std::string joined;
        for (const std::string& a : c.args) joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        const CommandLine line = readGameCommandLine(c.args);
        EXPECT_EQ(line.verdict, c.verdict);
        EXPECT_EQ(line.problem, c.problem);
        // A refused line promises only its verdict and its problem. The row --fullscreen --bogus
        // gives no value for fullScreen although that option came first, so comparing further
        // would test something left open.
        if (c.verdict == V::Bad) continue;
        EXPECT_EQ(line.window.fullScreen, c.fullScreen);
        EXPECT_EQ(line.dataDir, c.dataDir);
        EXPECT_EQ(line.symbols, c.symbols);
    }
    // The same pair in the other order is accepted, so whether --replay is there can be judged
    // only after the whole line has been read.
    EXPECT_EQ(readGameCommandLine({"--last-key-shot", "end.png", "--replay", "3"}).lastKeyShot, "end.png");
}

TEST(GameCommandLine, TheVersionIsTheBuildsAndTheUsageNamesEveryOption) {
    EXPECT_EQ(versionLine("zorbelkan"), std::string("zorbelkan ") + gameVersion());
    EXPECT_STRNE(gameVersion(), "0.0.0") << "the build passes its version in";
    // DIR and FILE belong to the text searched for: the usage has to show that these options take
    // a value, not just name them.
    for (const char* option : {"--fullscreen", "--window", "--symbols", "--no-symbols", "--data-dir DIR", "--help", "--version",
                               "--record FILE", "--replay FILE", "--last-key-shot FILE"})
        EXPECT_NE(gameUsage().find(option), std::string::npos) << option;
}

// The names are written out here a second time, so renaming a file, folder or key of the game
// means changing the help text and this list together.
TEST(GameCommandLine, TheHelpNamesTheFilesAndTheWindowsOwnKeys) {
    for (const char* named : {"window.ini", "keys.ini", "zobl.fnt", "Zobl.dat", "~/.local/share/zorbelkan",
                              "~/.config/zorbelkan", "F9", "F11", "F12", "zorbelkan-YYYYMMDD-HHMMSS.png"})
        EXPECT_NE(gameUsage().find(named), std::string::npos) << named;
}

// The program's name comes in twice, in front and inside the hint, and both must follow the
// argument; the second call with another name shows that neither is fixed. The newline is part of
// the result.
TEST(GameCommandLine, ABadLineGetsOneLineNamingTheProblemAndTheHelp) {
    EXPECT_EQ(badCommandLine("zorbelkan", "unknown option --bogus"),
              "zorbelkan: unknown option --bogus; try 'zorbelkan --help'\n");
    EXPECT_EQ(badCommandLine("zorbelkan-sim", "only one script"),
              "zorbelkan-sim: only one script; try 'zorbelkan-sim --help'\n");
}

// An XDG folder that is unset, empty or relative is passed over, and the home folder is then used
// if it is absolute. With neither usable the result is empty, which chooseGameFolder takes as
// having no folder for the player.
TEST(UserFolders, XdgDataHomeWhenAbsoluteElseTheHomeFolders) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {{"/data", "/home/ann", "/data"},
                          {nullptr, "/home/ann", "/home/ann/.local/share"},
                          {"", "/home/ann", "/home/ann/.local/share"},
                          {"relative/data", "/home/ann", "/home/ann/.local/share"},
                          {nullptr, nullptr, ""},
                          {nullptr, "not/absolute", ""}};
    for (const Case& c : cases) {
        // A std::string must not be built from a null pointer, so an unset variable is given a
        // text of its own before the trace is put together.
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(userDataHome(c.xdg, c.home), c.expected);
    }
}

// The order of choice is the rule here: a given folder wins even when the current one holds a
// font, and the current one wins over the player's own only when it holds a font. Without a data
// home the current folder is the last resort, font or not.
TEST(GameFolderChoice, TheGivenFolderThenAFolderWithAFontThenThePlayersOwn) {
    struct Case {
        std::string dataDir;
        bool currentHoldsFont;
        std::string dataHome;
        std::string path;
        GameFolderKind kind;
    };
    const Case cases[] = {{"/games/z", true, "/home/ann/.local/share", "/games/z", GameFolderKind::Given},
                          {"/games/z", false, "", "/games/z", GameFolderKind::Given},
                          {"", true, "/home/ann/.local/share", ".", GameFolderKind::Current},
                          {"", false, "/home/ann/.local/share", "/home/ann/.local/share/zorbelkan", GameFolderKind::PerUser},
                          {"", false, "", ".", GameFolderKind::Current}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataDir + " " + std::to_string(c.currentHoldsFont) + " " + c.dataHome);
        const GameFolder folder = chooseGameFolder(c.dataDir, c.currentHoldsFont, c.dataHome);
        EXPECT_EQ(folder.path, c.path);
        EXPECT_EQ(folder.kind, c.kind);
    }
}

// Each case enters a folder of a temporary tree and comes back.
class EnterGameFolderTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, and font asks tree for its path, so
    // tree has to stay above it.
    TempFolder tree;
    // Taken while the fixture is built, before a test body can change the folder; TearDown and the
    // tests of a refused folder both rely on it.
    std::string previous = fs::current_path().string();
    std::string font = tree.file("installed.fnt");
    void SetUp() override { writeFileBytes(font, {0xFD, 1, 2, 3, 0x1A}); }
    // The current folder belongs to the whole process, so a test that did not come back would move
    // every later one. TearDown also runs before the members are destroyed, so the process has
    // left the tree by the time tree goes.
    void TearDown() override { fs::current_path(previous); }
};

TEST_F(EnterGameFolderTest, ANewFolderIsMadeWithItsParentsAndGetsTheFont) {
    // Neither share nor the folder inside it exists yet, so two levels have to be made.
    const std::string path = tree.file("share/zorbelkan");
    EXPECT_EQ(enterGameFolder({path, GameFolderKind::PerUser}, font), "");
    EXPECT_EQ(fs::current_path(), fs::path(path));
    // The bare name is looked up in the current folder, so this also depends on the folder having
    // been entered.
    EXPECT_EQ(readFileBytes("zobl.fnt"), readFileBytes(font));
    EXPECT_FALSE(fs::exists("zobl.fnt.part"));
}

TEST_F(EnterGameFolderTest, AFontAlreadyThereIsKeptAndAFoundFolderGetsNoCopy) {
    const std::string given = tree.file("given");
    fs::create_directories(given);
    // Two bytes against the five of the installed font: a copy made over them could not go
    // unnoticed.
    writeFileBytes(given + "/zobl.fnt", {7, 7});
    EXPECT_EQ(enterGameFolder({given, GameFolderKind::Given}, font), "");
    EXPECT_EQ(readFileBytes("zobl.fnt"), (std::vector<uint8_t>{7, 7}));

    const std::string bare = tree.file("bare");
    fs::create_directories(bare);
    // The installed font is on offer here too, but a folder of kind Current is taken as it is, so
    // nothing may be written into it.
    EXPECT_EQ(enterGameFolder({bare, GameFolderKind::Current}, font), "");
    EXPECT_FALSE(fs::exists("zobl.fnt"));
}

// An empty font path means that none is installed. That is no problem to report: the result stays
// empty and the folder is entered without a font.
TEST_F(EnterGameFolderTest, WithoutAnInstalledFontTheFolderIsStillEntered) {
    const std::string path = tree.file("empty");
    EXPECT_EQ(enterGameFolder({path, GameFolderKind::Given}, ""), "");
    EXPECT_EQ(fs::current_path(), fs::path(path));
    EXPECT_FALSE(fs::exists("zobl.fnt"));
}

TEST_F(EnterGameFolderTest, AFolderThatCannotBeMadeIsNamedAndNotEntered) {
    // A plain file standing where a parent folder is needed makes the creation fail for every
    // user, which a folder without write permission would not do for root.
    writeFileBytes(tree.file("plain"), {1});
    const std::string problem = enterGameFolder({tree.file("plain/zorbelkan"), GameFolderKind::PerUser}, font);
    EXPECT_NE(problem.find("cannot make the folder " + tree.file("plain/zorbelkan")), std::string::npos) << problem;
    EXPECT_EQ(fs::current_path(), fs::path(previous));
    // This path exists but is a file, so it cannot be entered either. Only the path is looked for,
    // as the wording of this message is left open.
    const std::string notFolder = enterGameFolder({tree.file("plain"), GameFolderKind::Given}, font);
    EXPECT_NE(notFolder.find(tree.file("plain")), std::string::npos) << notFolder;
    EXPECT_EQ(fs::current_path(), fs::path(previous));
}

// The places are filled one after another: nothing at first, then a font beside the program, then
// one in usr/share/zorbelkan. At the last check both files exist, which proves that the data
// folder goes first.
TEST(InstallPaths, TheFontIsFoundInTheDataFolderBesideBinElseBesideTheProgram) {
    TempFolder tree;
    const std::string bin = tree.file("usr/bin");
    fs::create_directories(bin);
    EXPECT_EQ(installedFontFile(bin), "");
    EXPECT_EQ(installedFontFile(""), "");
    writeFileBytes(bin + "/zobl.fnt", {1});
    EXPECT_EQ(installedFontFile(bin), bin + "/zobl.fnt");
    fs::create_directories(tree.file("usr/share/zorbelkan"));
    writeFileBytes(tree.file("usr/share/zorbelkan/zobl.fnt"), {2});
    EXPECT_EQ(installedFontFile(bin), tree.file("usr/share/zorbelkan/zobl.fnt"));
}

TEST(InstallPaths, TheProgramsFolderIsWhereTheTestsRun) {
    const fs::path self = fs::path(executableFolder());
    EXPECT_TRUE(self.is_absolute());
    // The test program's own file serves as the landmark, so renaming that program means changing
    // this name as well.
    EXPECT_TRUE(fs::exists(self / "zorbelkan_tests")) << self;
}

}  // namespace
