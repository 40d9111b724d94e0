// keys.ini: game keys bound to keys of the player's choosing, through the
// window's key events into the game's key buffer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/window/key_bindings.h"
#include "platform/window/window_keys.h"

namespace fs = std::filesystem;

namespace {

// A key press as SDL gives it: the physical key and the layout's key for it.
SDL_KeyboardEvent press(SDL_Scancode code, SDL_Keycode sym) {
    SDL_KeyboardEvent event{};
    event.type = SDL_KEYDOWN;
    event.state = SDL_PRESSED;
    event.keysym.scancode = code;
    event.keysym.sym = sym;
    return event;
}

// SDL_strlcpy cuts text that would not fit and still ends it with a zero byte, so the fixed array
// in the event is never overrun.
SDL_TextInputEvent typed(const char* text) {
    SDL_TextInputEvent event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text, text, sizeof event.text);
    return event;
}

// The buffer as text: a character as itself, an extended key as "#scan".
std::string takeAll() {
    // Keys are joined by a space, so Left followed by A would read "#75 a". The space key alone
    // reads " ", and an empty string means that no key came.
    std::string all;
    while (keyWaiting()) {
        const KeyPress key = takeWaitingKey();
        if (!all.empty()) all += ' ';
        all += key.length == 2 ? std::string("#").append(std::to_string(key.bytes[1])) : std::string(1, char(key.bytes[0]));
    }
    return all;
}

// What the player presses, as the layout makes it: the key press and, for
// keys that type, the text that follows.
struct Stroke {
    const char* name;
    SDL_Scancode code;
    SDL_Keycode sym;
    const char* text;  // nullptr for keys that type nothing
};
// The last field decides whether strike sends a text event after the key press. Return and Tab
// have none, and neither has Keypad 4, which is pressed here with no NumLock in its modifiers.
constexpr Stroke kA = {"A", SDL_SCANCODE_A, SDLK_a, "a"};
constexpr Stroke kD = {"D", SDL_SCANCODE_D, SDLK_d, "d"};
constexpr Stroke kSpaceKey = {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, " "};
constexpr Stroke kLeftKey = {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, nullptr};
constexpr Stroke kReturnKey = {"Return", SDL_SCANCODE_RETURN, SDLK_RETURN, nullptr};
constexpr Stroke kTabKey = {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, nullptr};
constexpr Stroke kF1Key = {"F1", SDL_SCANCODE_F1, SDLK_F1, nullptr};
constexpr Stroke kF5Key = {"F5", SDL_SCANCODE_F5, SDLK_F5, nullptr};
constexpr Stroke kKeypad4 = {"Keypad 4", SDL_SCANCODE_KP_4, SDLK_KP_4, nullptr};

// Sends the events in the order of a real stroke: key down, its text, key up. The key-up leaves
// nothing held for the next stroke, and emptying the buffer at the end means that each result
// holds this stroke's keys alone.
std::string strike(const Stroke& stroke) {
    handleKeyDown(press(stroke.code, stroke.sym));
    if (stroke.text) handleTextInput(typed(stroke.text));
    SDL_KeyboardEvent up = press(stroke.code, stroke.sym);
    up.type = SDL_KEYUP;
    handleKeyUp(up);
    return takeAll();
}

// Key buffer, held keys, bindings and name typing outlive a single test, so each test starts from
// a known state and puts the ordinary one back. Bindings are put back in TearDown alone; SetUp
// does not touch them.
class KeyBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearKeyBuffer();
        setKeyBufferCapacity(100);
        releaseHeldKeys();
        setTypingName(false);
    }
    void TearDown() override {
        // Empty bindings bring the default keys back. Without this the next test in the same
        // process would still get #75 for A.
        useKeyBindings({});
        setTypingName(false);
        setKeyBufferCapacity(15);
    }
};

struct Expect {
    Stroke stroke;
    const char* keys;  // what the game gets, as takeAll writes it
};

// One text of keys.ini with everything it should lead to: the full list of complaints in line
// order, and what chosen strokes give once its bindings are in use.
struct BindingCase {
    const char* name;
    const char* file;
    std::vector<std::string> problems;
    std::vector<Expect> expected;
};

// Runs each case through parseKeyBindings, useKeyBindings and strike. In the second case "left   =
// a" binds A to the Left key, so striking A gives "#75" instead of "a", while the real Left key
// still gives "#75".
TEST_F(KeyBindingsTest, EachFileGivesItsKeysAndNamesItsBadLines) {
    // In the unbinding case F1 loses its own key but Tab, bound to it on a later line, gives
    // "#59". In the escaping case é stays readable, while the two bytes of U+009B, a control
    // character, are written as \xc2\x9b; a backslash is doubled so that it can't be taken for the
    // start of an escape.
    const std::vector<BindingCase> cases = {
        {"no bindings: the keys as ever", "", {},
         {{kA, "a"}, {kLeftKey, "#75"}, {kSpaceKey, " "}, {kReturnKey, "\r"}, {kF5Key, "#63"}}},
        {"comments, blanks, a section, spaces and case",
         "# my keys\n\n[keys]\n  left   =   a  \n; more\nRIGHT=D\r\n", {},
         {{kA, "#75"}, {kD, "#77"}, {kLeftKey, "#75"}}},
        {"rebinding: the new key and the old one both give it", "Enter = Tab\nF3 = F5\nSpace = Keypad 4\n", {},
         {{kTabKey, "\r"}, {kReturnKey, "\r"}, {kF5Key, "#61"}, {kKeypad4, " "}, {kSpaceKey, " "}}},
        {"a bound letter types nothing besides", "Left = a\n", {}, {{kA, "#75"}, {kD, "d"}}},
        {"unbinding: the own keys give nothing, bound ones still do", "F1 = none\nSpace = NONE\nF1 = Tab\n", {},
         {{kF1Key, ""}, {kTabKey, "#59"}, {kSpaceKey, ""}}},
        {"unknown names are left out, the rest counts",
         "Jump = A\nLeft = Foo\nLeft\nLeft =\n= A\nRight = D\n",
         {"line 1: \"Jump\" is no game key", "line 2: SDL knows no key named \"Foo\"",
          "line 3: no '=' (a line is GAME KEY = KEY NAME)", "line 4: SDL knows no key named \"\"",
          "line 5: \"\" is no game key"},
         {{kA, "a"}, {kD, "#77"}}},
        {"a key bound twice keeps its first binding", "Left = A\nRight = A\nLeft = A\n",
         {"line 2: A is bound already, on line 1", "line 3: A is bound already, on line 1"}, {{kA, "#75"}}},
        {"the window keeps F11 and F12", "F1 = F12\nF2 = F11\n",
         {"line 1: F12 is the window's own key", "line 2: F11 is the window's own key"}, {{kF1Key, "#59"}}},
        {"control bytes and broken UTF-8 in a bad line are shown escaped, letters as they are",
         "J\x1b[2Jump = A\nLeft = \x1b]0;owned\x07x\nLeft = caf\xc3\xa9\xc2\x9b\xff\\n\x7f\n",
         {"line 1: \"J\\x1b[2Jump\" is no game key", "line 2: SDL knows no key named \"\\x1b]0;owned\\x07x\"",
          "line 3: SDL knows no key named \"caf\xc3\xa9\\xc2\\x9b\\xff\\\\n\\x7f\""},
         {}},
    };
    for (const BindingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyBindingsRead read = parseKeyBindings(c.file);
        // Compares the whole list, so a missing, extra or misplaced complaint fails as well as a
        // wrong text.
        EXPECT_EQ(read.problems, c.problems);
        // Replaces the bindings of the case before; nothing resets them in between. The second
        // case binds D to Right, yet in the fourth D must type "d" again.
        useKeyBindings(read.bindings);
        for (const Expect& e : c.expected) EXPECT_EQ(strike(e.stroke), e.keys) << e.stroke.name;
    }
}

// A name takes its letters from the layout, whatever they are bound to; keys
// that type nothing keep their bindings there.
TEST_F(KeyBindingsTest, ANameTakesItsLettersFromTheLayout) {
    useKeyBindings(parseKeyBindings("Left = A\nEnter = Space\nBackspace = Tab\nSpace = none\n").bindings);
    // From here A and Space give their own characters although both are bound, and Space even
    // though its own key is set to none. Tab types no text, so it keeps its binding and gives a
    // backspace.
    setTypingName(true);
    EXPECT_EQ(strike(kA), "a");
    EXPECT_EQ(strike(kSpaceKey), " ");
    EXPECT_EQ(strike(kTabKey), "\b");
    EXPECT_EQ(strike(kReturnKey), "\r");
    // The bindings were only set aside, not lost: A is Left again, and Space gives "\r" through
    // Enter.
    setTypingName(false);
    EXPECT_EQ(strike(kA), "#75");
    EXPECT_EQ(strike(kSpaceKey), "\r");
}

// Captures what a call writes on standard error.
std::string standardErrorOf(void (*call)(const std::string&), const std::string& argument) {
    const fs::path capture = fs::temp_directory_path() / ("keys-stderr-" + std::to_string(getpid()));
    // Text still buffered from before must go out to the real standard error, or it would be
    // counted as the call's own.
    std::fflush(stderr);
    // Keeps a second descriptor for the real standard error, the only way back once descriptor 2
    // points at the file.
    const int saved = dup(2);
    std::FILE* file = std::fopen(capture.c_str(), "w");
    dup2(fileno(file), 2);
    call(argument);
    // Must come before descriptor 2 is put back, so that buffered text ends up in the capture
    // file.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(file);
    std::ifstream in(capture);
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(capture);
    return text;
}

// Takes one path through three states, namely missing, a file with one good and one bad line, and
// a folder, and checks both what is reported and which keys are in force after each load.
TEST_F(KeyBindingsTest, TheFileIsReadOnceAndItsBadLinesReportedOnce) {
    const fs::path folder = fs::temp_directory_path() / ("keys-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "keys.ini").string();

    // Missing: nothing said, the defaults.
    EXPECT_EQ(standardErrorOf(loadKeyBindings, path), "");
    EXPECT_EQ(strike(kA), "a");

    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(path) << "Left = A\nLeft = Nope\n";
    const std::string said = standardErrorOf(loadKeyBindings, path);
    EXPECT_EQ(said, "zorbelkan: " + path + " line 2: SDL knows no key named \"Nope\"; the line is left out\n");
    EXPECT_EQ(strike(kA), "#75");
    EXPECT_EQ(strike(kA), "#75");  // pressing keys says nothing more
    // A lambda that captures nothing converts to the plain function pointer standardErrorOf takes;
    // its argument goes unused.
    EXPECT_EQ(standardErrorOf([](const std::string&) { strike(kA); }, ""), "");

    // A folder where the file should be: said once, the defaults.
    fs::remove(path);
    fs::create_directory(path);
    EXPECT_NE(standardErrorOf(loadKeyBindings, path).find("is not a file"), std::string::npos);
    // The load before had bound A to Left, so "a" shows that a failed load also drops the earlier
    // bindings.
    EXPECT_EQ(strike(kA), "a");
    fs::remove_all(folder);
}

// A file of nothing but bad lines names the first 20, then says how many more.
TEST_F(KeyBindingsTest, After20BadLinesOneLineSaysHowManyMoreThereWere) {
    const fs::path folder = fs::temp_directory_path() / ("keys-many-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "keys.ini").string();
    // 20 is the last count that needs no closing line. With 7281 the first 20 are named and the
    // 21st line speaks of 7261 more.
    for (const int bad : {20, 7281}) {
        SCOPED_TRACE(bad);
        std::ofstream file(path, std::ios::trunc);
        for (int i = 0; i < bad; ++i) file << "\x1b[2J\n";  // 7281 lines of 5 bytes: 36 KB
        // Closing writes out what the stream still buffers; the load below opens the file by its
        // path.
        file.close();
        const std::string said = standardErrorOf(loadKeyBindings, path);
        std::vector<std::string> lines;
        // Counts only text ended by a newline, so a last message without one would be missing from
        // the list.
        for (size_t at = 0, end; (end = said.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(said.substr(at, end - at));
        // Stops the test on a wrong count, since the checks below index up to lines[20].
        ASSERT_EQ(lines.size(), bad > 20 ? 21u : 20u);
        EXPECT_EQ(lines[0], "zorbelkan: " + path + " line 1: no '=' (a line is GAME KEY = KEY NAME); the line is left out");
        EXPECT_EQ(lines[19], "zorbelkan: " + path + " line 20: no '=' (a line is GAME KEY = KEY NAME); the line is left out");
        if (bad > 20) {
            EXPECT_EQ(lines[20], "zorbelkan: " + path + ": " + std::to_string(bad - 20) +
                                     " more lines the game cannot use are left out");
        }
        // The bad lines hold a raw escape byte, which would act on a terminal if it were printed
        // as it is.
        EXPECT_EQ(said.find('\x1b'), std::string::npos);
    }
    fs::remove_all(folder);
}

TEST_F(KeyBindingsTest, TheFileIsInTheConfigFolder) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied before the first setenv, which may invalidate the pointer getenv gave. Later the old
    // pointer is only compared with null.
    const std::string keepXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    const std::string keepHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/ann", 1);
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(keyBindingsPath(), "/cfg/zorbelkan/keys.ini");
    // A relative XDG_CONFIG_HOME is passed over, and the path falls back to .config under HOME,
    // just as when it is unset.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(keyBindingsPath(), "/home/ann/.config/zorbelkan/keys.ini");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(keyBindingsPath(), "/home/ann/.config/zorbelkan/keys.ini");
    // Needs no else, as the variable is already unset at this point; HOME was set above and has to
    // be unset again if it was not there before.
    if (oldXdg) setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
    if (oldHome) setenv("HOME", keepHome.c_str(), 1);
    else unsetenv("HOME");
}

}  // namespace
