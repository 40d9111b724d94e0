// The top-10 table, the name entry and the error screens in the whole game,
// through zorbelkan-sim, with real files and real failures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "draw/frames.h"
#include "platform/screen.h"
#include "support/sim_session.h"
#include "text/graphics_text.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Box {
    int left, width, spacing;
    std::vector<std::string> lines;
};

const Box kWriteProtected{165, 310, 22,
                          {"** DISK IS WRITE PROTECTED!!! **", "  Please remove write protect",
                           "  and press a key to continue.", "", "    Or press <ESC> to Quit."}};
const Box kNotReady{190, 290, 21,
                    {"** DISK DRIVE NOT READY!!! **", "Please insert disk and press", "a key to continue.", "",
                     "  Or press <ESC> to Quit."}};
const Box kFontMissing{160, 315, 20,
                       {"     ZOBL.FNT IS MISSING!!!", "  Files required for game are",
                        "Zobl.exe    Zobl.fnt   Zobl.dat", "", "  Press a key to return to DOS"}};
Box generalBox(int number) {
    return {190, 340, 20,
            {"    ERROR   " + std::to_string(number) + "   HAS OCCURRED!!!!", "Please make note of what caused the",
             "error and notify the author.", "Use the Zorbelkan II issue tracker.", "    Press a key to return to DOS"}};
}

// The box drawn on a black screen in this process, with the game's own drawing.
Bytes boxOnBlack(const Box& box) {
    clearScreen();
    drawRaisedBox(85, static_cast<int16_t>(box.left), 130, static_cast<int16_t>(box.width), 4, 4, 15, 8);
    drawGroovedFrame(85, static_cast<int16_t>(box.left), 215, static_cast<int16_t>(box.left + box.width), 15, 7, 8);
    for (int m = 1; m <= 5; ++m) {
        int16_t x = static_cast<int16_t>(box.left + 30), y = static_cast<int16_t>(85 + box.spacing * m);
        drawText8x14(box.lines[static_cast<size_t>(m - 1)], x, y, 8, 0, 14);
    }
    return Bytes(theCanvas().pixels.begin(), theCanvas().pixels.end());
}

int differing(const Bytes& a, const Bytes& b, int x1, int y1, int x2, int y2) {
    if (a.size() != b.size() || a.size() != 640u * 350u) return -1;
    int count = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (a[static_cast<size_t>(y * 640 + x)] != b[static_cast<size_t>(y * 640 + x)]) ++count;
    return count;
}

// The box is up: its rectangle shows exactly the box.
void expectBox(const Bytes& screen, const Box& box) {
    EXPECT_EQ(differing(screen, boxOnBlack(box), box.left, 85, box.left + box.width, 215), 0) << box.lines[0];
}

// The box on an otherwise black screen.
void expectBoxAlone(const Bytes& screen, const Box& box) {
    EXPECT_EQ(differing(screen, boxOnBlack(box), 0, 0, 639, 349), 0) << box.lines[0];
}

// The screen through a shot written outside the sim's folder (which may be read-only).
Bytes screenOf(SimSession& sim, const std::string& shotFolder) {
    const std::string name = shotFolder + "/screen.pgm";
    if (sim.send("shot " + name) != "ok") return {};
    Bytes bytes = readFileBytes(name);
    std::filesystem::remove(name);
    if (bytes.size() < 640u * 350u) return {};
    return Bytes(bytes.end() - 640 * 350, bytes.end());
}

// With an empty table any score above 0 earns a place: start a game, place one
// block and let round 1 run out. The table then waits for the name.
// Shots go to shotFolder when the sim's own folder may be read-only.
void playToTheNameEntry(SimSession& sim, const std::vector<std::string>& roundKeys = {},
                        const std::string& shotFolder = "") {
    ASSERT_EQ(sim.send("idle 60").rfind("ok", 0), 0u);  // the main menu
    sim.send("key Enter");
    sim.send("idle 10");
    sim.send("key Enter");
    for (const std::string& key : roundKeys) sim.send("key " + key);
    sim.send("run 320");
    Bytes screen = shotFolder.empty() ? sim.screen() : screenOf(sim, shotFolder);
    ASSERT_EQ(screen.size(), 640u * 350u);
    ASSERT_EQ(screen[112 * 640 + 140], 3) << "the name cell of row 1 is cyan";
}

std::string firstName(const Bytes& file) { return file.size() >= 8 ? std::string(file.begin(), file.begin() + 8) : ""; }

struct NameCase {
    const char* what;
    std::vector<std::string> commands;
    std::string stored;
};

TEST(ScoresSim, TheNameTypedIsStoredInTheFile) {
    const NameCase cases[] = {
        {"lower case", {"type abcde", "key Enter"}, "ABCDE   "},
        {"eight end it; the ninth key is not read", {"type AbcdEfgh", "key Backspace"}, "ABCDEFGH"},
        {"Esc after typing", {"type abc", "key Esc"}, "        "},
        {"Enter on an empty name", {"key Enter"}, "        "},
        {"digits, minus, Right and Delete ignored", {"type 1a-7", "key Right Delete", "type b", "key Enter"}, "AB      "},
        {"Backspace and Left remove", {"key Backspace", "type x.y/z", "key Left Backspace", "key Enter"}, "X.Y     "},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        copyBuiltFont(folder.path);
        SimSession sim(folder.path, {"--seed", "5", "--date", "06-07-2026"});
        playToTheNameEntry(sim);
        EXPECT_EQ(readFileBytes(folder.file("Zobl.dat")).size(), 0u) << "created empty at start-up";
        for (const std::string& command : c.commands) sim.send(command);
        sim.send("run 2");
        Bytes file = readFileBytes(folder.file("Zobl.dat"));
        ASSERT_EQ(file.size(), 280u);
        EXPECT_EQ(firstName(file), c.stored);
        EXPECT_EQ(file[8], 25);  // one block at Novice
        EXPECT_EQ(std::string(file.begin() + 14, file.begin() + 24), "06-07-2026");
        EXPECT_EQ(file[26], 0);
        std::string state = sim.state();
        EXPECT_NE(state.find("{\"playerName\":\"" + c.stored + "\",\"entryScore\":25,\"roundPlayed\":1,"),
                  std::string::npos);
        EXPECT_NE(state.find("\"levelPlayed\":1,\"isNewEntry\":1}"), std::string::npos);
        // The game went on to its next main menu: the table is gone.
        EXPECT_NE(sim.screen()[112 * 640 + 140], 3);
    }
}

TEST(ScoresSim, QuittingShowsTheTableUntilAKeyAndEndsWithoutSaving) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    Bytes table(280, 0);
    for (int n = 0; n < 3; ++n) {
        std::string name = "PLAYER" + std::to_string(n) + " ";
        std::copy(name.begin(), name.end(), table.begin() + 28 * n);
        table[28 * n + 8] = static_cast<uint8_t>(10 + n);  // out of order on purpose
        table[28 * n + 12] = 1;
        table[28 * n + 24] = 1;
    }
    table.push_back(0xAA);
    writeFileBytes(folder.file("Zobl.dat"), table);
    SimSession sim(folder.path, {"--seed", "5"});
    sim.send("idle 60");
    sim.send("key Enter");
    sim.send("idle 10");
    sim.send("key Esc");
    sim.send("idle 5");
    sim.send("key y");
    EXPECT_EQ(sim.send("idle 5").rfind("ok", 0), 0u);
    std::string state = sim.state();
    // Ranked for the display, best first.
    EXPECT_LT(state.find("PLAYER2"), state.find("PLAYER1"));
    EXPECT_LT(state.find("PLAYER1"), state.find("PLAYER0"));
    Bytes screen = sim.screen();
    EXPECT_EQ(screen[35 * 640 + 85], 7) << "the table is shown";
    EXPECT_EQ(sim.send("key F1"), "ok");
    EXPECT_EQ(sim.send("idle 5"), "exited");
    EXPECT_EQ(readFileBytes(folder.file("Zobl.dat")), table);
}

TEST(ScoresSim, QuittingWithAnEmptyTableEndsAtOnce) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    SimSession sim(folder.path, {"--seed", "5"});
    sim.send("idle 60");
    sim.send("key Enter");
    sim.send("idle 10");
    sim.send("key Esc");
    sim.send("idle 5");
    sim.send("key y");
    EXPECT_EQ(sim.send("idle 5"), "exited");
    EXPECT_EQ(readFileBytes(folder.file("Zobl.dat")).size(), 0u);
}

struct StartCase {
    const char* what;
    std::string key;
};

TEST(ScoresSim, WithoutTheFontTheMissingFileBoxComesFirstAndAnyKeyEnds) {
    for (const char* key : {"x", "Esc", "F1"}) {
        SCOPED_TRACE(key);
        TempFolder folder;
        SimSession sim(folder.path);
        EXPECT_EQ(sim.send("idle 5"), "ok t=0.000");
        expectBoxAlone(sim.screen(), kFontMissing);
        EXPECT_EQ(sim.send("tones"), "{\"tones\":[{\"beep\":true}]}");
        sim.send(std::string("key ") + key);
        EXPECT_EQ(sim.send("idle 5"), "exited");
        EXPECT_FALSE(std::filesystem::exists(folder.file("Zobl.dat"))) << "the table is loaded after the font";
    }
}

TEST(ScoresSim, AFontFileWithTheWrongTagShowsTheGeneralBoxWith54) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    Bytes font = readFileBytes(folder.file("zobl.fnt"));
    ASSERT_FALSE(font.empty());
    font[0] ^= 0xFF;
    writeFileBytes(folder.file("zobl.fnt"), font);
    SimSession sim(folder.path);
    sim.send("idle 5");
    expectBoxAlone(sim.screen(), generalBox(54));
    sim.send("key Enter");
    EXPECT_EQ(sim.send("idle 5"), "exited");
}

TEST(ScoresSim, AFolderWhereTheTableFileShouldBeEndsTheProgramAfterAKey) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    std::filesystem::create_directory(folder.file("Zobl.dat"));
    SimSession sim(folder.path);
    sim.send("idle 5");
    expectBoxAlone(sim.screen(), generalBox(75));
    sim.send("key Space");
    EXPECT_EQ(sim.send("idle 5"), "exited");
}

// A record of the table: name, score, round 1, a date, level 1.
Bytes tableRecord(const std::string& name, int score) {
    Bytes r(28, ' ');
    std::copy(name.begin(), name.end(), r.begin());
    for (int i = 0; i < 4; ++i) r[8 + i] = static_cast<uint8_t>(score >> (8 * i));
    r[12] = 1, r[13] = 0;
    const std::string date = "01-02-2026";
    std::copy(date.begin(), date.end(), r.begin() + 14);
    r[24] = 1, r[25] = 0, r[26] = 0, r[27] = 0;
    return r;
}

bool showsBox(const Bytes& screen, const Box& box) {
    return differing(screen, boxOnBlack(box), box.left, 85, box.left + box.width, 215) == 0;
}

// The slot (1..11) of the state's top ten that holds name, or 0.
int slotOf(const std::string& state, const std::string& name) {
    const size_t at = state.find("{\"playerName\":\"" + name + "\"");
    if (at == std::string::npos) return 0;
    int slot = 0;
    for (size_t from = state.find("\"highScores\":["); from != std::string::npos && from <= at;
         from = state.find("{\"playerName\"", from + 1))
        ++slot;
    return slot - 1;
}

struct UntouchedCase {
    const char* what;
    std::vector<std::string> options;
    bool removeTable;  // the table's file removed once the game has started
    bool quit;         // quit with Esc and y; else the round runs out with no points
};

// The table is read at start-up and written by a save alone: a game lost
// without a place, or quit, takes no file step, so a failing drive shows no
// box there and a table removed meanwhile is not made again.
TEST(ScoresSim, AGameWithoutAPlaceOrQuitTouchesNoFile) {
    const UntouchedCase cases[] = {
        {"lost with no points, the next open failing", {"--fail-file", "open:2:71"}, false, false},
        {"quit, the next open failing", {"--fail-file", "open:2:71"}, false, true},
        {"lost with no points, the table removed meanwhile", {}, true, false},
        {"quit, the table removed meanwhile", {}, true, true},
    };
    for (const UntouchedCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        copyBuiltFont(folder.path);
        const Bytes table = tableRecord("OLDER", 100);
        writeFileBytes(folder.file("Zobl.dat"), table);
        std::vector<std::string> options{"--seed", "5"};
        options.insert(options.end(), c.options.begin(), c.options.end());
        SimSession sim(folder.path, options);
        ASSERT_EQ(sim.send("idle 60").rfind("ok", 0), 0u);
        if (c.removeTable) std::filesystem::remove(folder.file("Zobl.dat"));
        sim.send("key Enter");
        sim.send("idle 10");
        if (c.quit) {
            sim.send("key Esc");
            sim.send("idle 5");
            sim.send("key y");
            sim.send("idle 5");
            Bytes screen = sim.screen();
            EXPECT_FALSE(showsBox(screen, kNotReady));
            EXPECT_EQ(screen[35 * 640 + 85], 7) << "the table is shown";
            EXPECT_NE(sim.state().find("\"playerName\":\"OLDER   \",\"entryScore\":100"), std::string::npos)
                << "the table read at start-up";
            sim.send("key F1");
            EXPECT_EQ(sim.send("idle 5"), "exited");
        } else {
            sim.send("run 320");
            EXPECT_EQ(sim.send("idle 30").rfind("ok", 0), 0u);
            const std::string state = sim.state();
            EXPECT_EQ(jsonNumber(state, "score"), 0);
            EXPECT_EQ(jsonNumber(state, "gameOver"), 1);
            EXPECT_FALSE(showsBox(sim.screen(), kNotReady));
            sim.send("quit");
        }
        sim.finish();
        if (c.removeTable) {
            EXPECT_FALSE(std::filesystem::exists(folder.file("Zobl.dat"))) << "not made again";
        } else {
            EXPECT_EQ(readFileBytes(folder.file("Zobl.dat")), table);
        }
    }
}

// Another game saves while this one is played. Whether this game's score
// earns a place, and the table shown for its name, go by the table this game
// read; the save reads the file afresh under its lock and ranks the entry
// into it, so no entry of the other game is lost, and the game goes on with
// the table as written.
TEST(ScoresSim, WhatAnotherGameSavesMeanwhileIsMergedByTheSaveAlone) {
    struct Case {
        const char* what;
        Bytes saved;               // what the other game leaves in the file
        std::string firstInFile;   // the first name after this game's save
        bool oursKept;
    };
    Bytes tenBetter;
    for (int n = 0; n < 10; ++n) {
        Bytes r = tableRecord("BETTER" + std::to_string(n), 100 - n);
        tenBetter.insert(tenBetter.end(), r.begin(), r.end());
    }
    const Case cases[] = {
        {"one better entry", tableRecord("OTHER", 100), "OTHER   ", true},
        {"ten better entries", tenBetter, "BETTER0 ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        copyBuiltFont(folder.path);
        SimSession sim(folder.path, {"--seed", "5"});
        ASSERT_EQ(sim.send("idle 60").rfind("ok", 0), 0u);  // the empty table is loaded
        writeFileBytes(folder.file("Zobl.dat"), c.saved);
        playToTheNameEntry(sim);  // 25 points earn a place in the table read at start
        std::string state = sim.state();
        EXPECT_EQ(state.find("OTHER"), std::string::npos) << "the table shown is the one read at start";
        EXPECT_EQ(state.find("BETTER"), std::string::npos);
        sim.send("type mine");
        sim.send("key Enter");
        sim.send("run 2");
        Bytes file = readFileBytes(folder.file("Zobl.dat"));
        ASSERT_EQ(file.size(), 280u);
        EXPECT_EQ(firstName(file), c.firstInFile);
        EXPECT_EQ(std::string(file.begin() + 28, file.begin() + 36) == "MINE    ", c.oursKept);
        if (!c.oursKept) {
            EXPECT_EQ(file, c.saved) << "the ten better entries stand";
        }
        // In memory, the table as written.
        state = sim.state();
        for (int n = 0; n < 10; ++n) {
            const std::string name(file.begin() + 28 * n, file.begin() + 28 * n + 8);
            if (file[28 * n + 8] != 0) {
                EXPECT_EQ(slotOf(state, name), n + 1) << name;
            }
        }
        EXPECT_EQ(slotOf(state, "MINE    "), c.oursKept ? 2 : 11);
        sim.send("quit");
    }
}

// The table's file cannot be found or made (a link into a folder that is
// gone): the box says what failed, with its number, and never that the font is missing.
TEST(ScoresSim, ATableThatCannotBeMadeShowsItsOwnErrorNotTheFontBox) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    std::filesystem::create_symlink(folder.file("gone/Zobl.dat"), folder.file("Zobl.dat"));
    SimSession sim(folder.path);
    sim.send("idle 5");
    expectBoxAlone(sim.screen(), generalBox(76));
    sim.send("key Enter");
    EXPECT_EQ(sim.send("idle 5"), "exited");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("Zobl.dat")));
}

// A folder that is a read-only file system of its own, in a mount namespace of
// this test process (as root, or through a user namespace otherwise), so that
// the refusal is the machine's, also for root.
class ReadOnlyDisk {
public:
    explicit ReadOnlyDisk(const std::string& path) : path_(path) {
        std::filesystem::create_directory(path);
        if (!privateMounts()) return;
        if (::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=1m") != 0) return;
        mounted_ = true;
    }
    ~ReadOnlyDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    bool usable() const { return mounted_; }
    bool setReadOnly(bool readOnly) {
        unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", path_.c_str(), "tmpfs", flags, "size=1m") == 0;
    }

private:
    static bool writeText(const char* file, const std::string& text) {
        std::ofstream out(file);
        out << text;
        out.close();
        return !out.fail();
    }
    static bool privateMounts() {
        static int state = 0;  // 0 not tried, 1 done, -1 impossible
        if (state != 0) return state == 1;
        state = -1;
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (::unshare(CLONE_NEWNS) != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
            writeText("/proc/self/setgroups", "deny");
            if (!writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n")) return false;
            if (!writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n")) return false;
        }
        // Nothing mounted here may reach the machine's own mounts.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
        state = 1;
        return true;
    }
    std::string path_;
    bool mounted_ = false;
};

TEST(ScoresSim, AReadOnlyDiskAtStartShowsTheWriteProtectBoxUntilItIsWritable) {
    TempFolder folder;
    ReadOnlyDisk disk(folder.file("disk"));
    if (!disk.usable()) GTEST_SKIP() << "no mount namespace to be had; the fault-hook test covers the retry";
    const std::string path = folder.file("disk");
    copyBuiltFont(path);
    ASSERT_TRUE(disk.setReadOnly(true));
    {
        SimSession sim(path);
        EXPECT_EQ(sim.send("idle 5"), "ok t=0.000");
        expectBoxAlone(screenOf(sim, folder.path), kWriteProtected);
        // Still protected: the open fails again and the box is back.
        sim.send("key x");
        EXPECT_EQ(sim.send("idle 5").rfind("ok", 0), 0u);
        expectBoxAlone(screenOf(sim, folder.path), kWriteProtected);
        ASSERT_TRUE(disk.setReadOnly(false));
        sim.send("key Enter");
        EXPECT_EQ(sim.send("idle 60").rfind("ok", 0), 0u);
        EXPECT_TRUE(std::filesystem::exists(path + "/Zobl.dat"));
        EXPECT_EQ(std::filesystem::file_size(path + "/Zobl.dat"), 0u);
        Bytes screen = screenOf(sim, folder.path);
        EXPECT_NE(screen[100 * 640 + 180], 4) << "start-up went on";
        sim.send("quit");
    }
    ASSERT_TRUE(disk.setReadOnly(true));
    std::filesystem::path created = path + "/Zobl.dat";
    {
        // The table is there but the disk takes no writes: the game starts
        // and plays all the same, and the save shows the box until the disk
        // is writable again.
        SimSession sim(path, {"--seed", "5"});
        playToTheNameEntry(sim, {}, folder.path);
        sim.send("type rodisk");
        sim.send("key Enter");
        EXPECT_EQ(sim.send("idle 5").rfind("ok", 0), 0u);
        expectBox(screenOf(sim, folder.path), kWriteProtected);
        sim.send("key x");
        EXPECT_EQ(sim.send("idle 5").rfind("ok", 0), 0u);
        expectBox(screenOf(sim, folder.path), kWriteProtected);
        ASSERT_TRUE(disk.setReadOnly(false));
        sim.send("key x");
        sim.send("run 2");
        EXPECT_EQ(firstName(readFileBytes(created.string())), "RODISK  ");
        sim.send("quit");
    }
    writeFileBytes(created.string(), {});
    // A save refused by the disk: the old table stays until the disk takes the new one.
    ASSERT_TRUE(disk.setReadOnly(false));
    SimSession sim(path, {"--seed", "5"});
    playToTheNameEntry(sim);
    sim.send("type ro");
    ASSERT_TRUE(disk.setReadOnly(true));
    sim.send("key Enter");
    EXPECT_EQ(sim.send("idle 5").rfind("ok", 0), 0u);
    expectBox(screenOf(sim, folder.path), kWriteProtected);
    EXPECT_EQ(std::filesystem::file_size(created), 0u);
    ASSERT_TRUE(disk.setReadOnly(false));
    sim.send("key x");
    sim.send("run 2");
    Bytes file = readFileBytes(created.string());
    ASSERT_EQ(file.size(), 280u);
    EXPECT_EQ(firstName(file), "RO      ");
    sim.send("quit");
}

TEST(ScoresSim, AnInjectedWriteProtectIsRetriedAfterAKeyAndEscEnds) {
    TempFolder folder;
    copyBuiltFont(folder.path);
    {
        SimSession sim(folder.path, {"--fail-file", "open:1:70", "--fail-file", "open:2:70"});
        sim.send("idle 5");
        expectBoxAlone(sim.screen(), kWriteProtected);
        sim.send("key a");
        sim.send("idle 5");
        expectBoxAlone(sim.screen(), kWriteProtected);
        EXPECT_FALSE(std::filesystem::exists(folder.file("Zobl.dat")));
        sim.send("key a");
        EXPECT_EQ(sim.send("idle 60").rfind("ok", 0), 0u);
        EXPECT_TRUE(std::filesystem::exists(folder.file("Zobl.dat")));
        sim.send("quit");
    }
    std::filesystem::remove(folder.file("Zobl.dat"));
    SimSession sim(folder.path, {"--fail-file", "open:1:70"});
    sim.send("idle 5");
    sim.send("key Esc");
    EXPECT_EQ(sim.send("idle 5"), "exited");
    EXPECT_FALSE(std::filesystem::exists(folder.file("Zobl.dat")));
}

// The drive stops being ready at the write of the save: the box comes up over
// the table, the file still holds the old table, and after a key the save runs
// again and the new table is in place.
TEST(ScoresSim, ADriveNotReadyInTheMiddleOfASaveIsRetriedAndTheTableEndsUpWhole) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        TempFolder folder;
        copyBuiltFont(folder.path);
        SimSession sim(folder.path, {"--seed", "5", "--fail-file", "write:1:71"});
        playToTheNameEntry(sim, soundOn ? std::vector<std::string>{} : std::vector<std::string>{"F10"});
        EXPECT_EQ(jsonNumber(sim.state(), "soundOn"), soundOn ? 1 : 0);
        sim.send("type disk");
        sim.send("tones");
        sim.send("key Enter");
        EXPECT_EQ(sim.send("idle 5").rfind("ok", 0), 0u);
        expectBox(sim.screen(), kNotReady);
        EXPECT_EQ(sim.send("tones"), soundOn ? "{\"tones\":[{\"beep\":true}]}" : "{\"tones\":[]}");
        EXPECT_EQ(readFileBytes(folder.file("Zobl.dat")).size(), 0u);
        sim.send("key Space");
        sim.send("run 2");
        Bytes file = readFileBytes(folder.file("Zobl.dat"));
        ASSERT_EQ(file.size(), 280u);
        EXPECT_EQ(firstName(file), "DISK    ");
        EXPECT_EQ(file[8], 25);
        sim.send("quit");
        sim.finish();
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), std::filesystem::directory_iterator()), 2)
            << "only zobl.fnt and Zobl.dat";
    }
}

TEST(ScoresSim, BadFailFileOptionsAreRefused) {
    for (const char* option : {"write", "write:1", "spin:1:71", "replace:1:61", "write:0:71", "write:1:0", "write:x:71",
                               "read:1:71:2"}) {
        TempFolder folder;
        SimSession sim(folder.path, {"--fail-file", option});
        EXPECT_EQ(sim.finish(), 2) << option;
    }
}

}  // namespace
