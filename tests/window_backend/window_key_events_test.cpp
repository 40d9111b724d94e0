// The window's key events as SDL delivers them, into the game's key buffer.
// Built only with the window build, since it needs SDL's event types.
#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard.h"
#include "platform/window/window_keys.h"

namespace {

// Feeds hand-made SDL events to the window's key handlers and checks which keys reach the game's
// buffer, and which ones the window acts on itself. Key presses and typed text are separate
// events, so a test sends both in the order SDL would, then empties the buffer and compares the
// whole list. The handlers remember held keys and a pending pause request between calls. The
// fixture therefore releases held keys before each test, and a repeat counts only after a first
// press of the same key.
SDL_KeyboardEvent keyEvent(SDL_Scancode code, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_KeyboardEvent event{};
    event.type = SDL_KEYDOWN;
    event.state = SDL_PRESSED;
    event.repeat = repeat ? 1 : 0;
    event.keysym.scancode = code;
    event.keysym.mod = mod;
    return event;
}

// Built from the press of the same key, so that the scancode matches the one the handler holds as
// down.
SDL_KeyboardEvent keyUpEvent(SDL_Scancode code) {
    SDL_KeyboardEvent event = keyEvent(code);
    event.type = SDL_KEYUP;
    event.state = SDL_RELEASED;
    return event;
}

SDL_TextInputEvent textEvent(const char* text) {
    SDL_TextInputEvent event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text, text, sizeof event.text);
    return event;
}

// The buffer's keys as text: a character as itself, an extended key as "#scan".
std::vector<std::string> takeAllKeys() {
    // Keeps the keys apart in a list, so their number and order are both compared. Reading empties
    // the buffer, which lets a test check it several times.
    std::vector<std::string> keys;
    while (keyWaiting()) {
        KeyPress key = takeWaitingKey();
        // Appended, not "#" + text: g++ 12 at -O3 warns falsely (-Wrestrict) about that form.
        keys.push_back(key.length == 2 ? std::string("#").append(std::to_string(key.bytes[1])) : std::string(1, char(key.bytes[0])));
    }
    return keys;
}

using Keys = std::vector<std::string>;

// Held keys are forgotten before each test, or a key left down by one test would let a repeat
// through in the next.
class WindowKeyEvents : public ::testing::Test {
protected:
    void SetUp() override {
        clearKeyBuffer();
        setKeyBufferCapacity(100);
        releaseHeldKeys();
    }
    void TearDown() override { setKeyBufferCapacity(15); }
};

// One press and two repeats give three keys; the key-up adds none.
TEST_F(WindowKeyEvents, AHeldKeyRepeats) {
    handleKeyDown(keyEvent(SDL_SCANCODE_LEFT));
    handleKeyDown(keyEvent(SDL_SCANCODE_LEFT, true));
    handleKeyDown(keyEvent(SDL_SCANCODE_LEFT, true));
    handleKeyUp(keyUpEvent(SDL_SCANCODE_LEFT));
    EXPECT_EQ(takeAllKeys(), (Keys{"#75", "#75", "#75"}));
}

// The press of a letter key puts nothing in the buffer, only the text after it does. If both
// counted, the first pair would give two keys, and the scancode would give the wrong letter on a
// French layout.
TEST_F(WindowKeyEvents, LettersComeOnceFromTheLayoutsText) {
    // On a French keyboard the key in the place of Q is marked A and types "a".
    handleKeyDown(keyEvent(SDL_SCANCODE_Q));
    handleTextInput(textEvent("a"));
    handleKeyDown(keyEvent(SDL_SCANCODE_SPACE));
    handleTextInput(textEvent(" "));
    handleKeyDown(keyEvent(SDL_SCANCODE_Y, false, KMOD_LSHIFT));
    handleTextInput(textEvent("Y"));
    EXPECT_EQ(takeAllKeys(), (Keys{"a", " ", "Y"}));
}

// Text that follows a letter pressed with left Alt or Ctrl is dropped, while right Alt lets "@"
// through. The plain C at the end shows that the dropping does not outlast the stroke it was meant
// for.
TEST_F(WindowKeyEvents, AltAndCtrlWithALetterTypeNothingButAltGrTypes) {
    handleKeyDown(keyEvent(SDL_SCANCODE_C, false, KMOD_LALT));
    handleTextInput(textEvent("c"));
    handleKeyDown(keyEvent(SDL_SCANCODE_Y, false, KMOD_LCTRL));
    handleTextInput(textEvent("y"));
    handleKeyDown(keyEvent(SDL_SCANCODE_Q, false, KMOD_RALT));  // AltGr+Q on a German keyboard
    handleTextInput(textEvent("@"));
    handleKeyDown(keyEvent(SDL_SCANCODE_C));
    handleTextInput(textEvent("c"));
    EXPECT_EQ(takeAllKeys(), (Keys{"@", "c"}));
}

TEST_F(WindowKeyEvents, NothingRepeatsAfterTheWindowLostFocus) {
    handleKeyDown(keyEvent(SDL_SCANCODE_DOWN));
    handleKeyDown(keyEvent(SDL_SCANCODE_C));
    handleTextInput(textEvent("c"));
    releaseHeldKeys();  // focus lost with both keys down; their key-ups went elsewhere
    handleKeyDown(keyEvent(SDL_SCANCODE_DOWN, true));
    // The text after a refused repeat must be dropped too, which is why the list below holds a
    // single "c".
    handleKeyDown(keyEvent(SDL_SCANCODE_C, true));
    handleTextInput(textEvent("c"));
    EXPECT_EQ(takeAllKeys(), (Keys{"#80", "c"}));
    // Pressed anew, the key works and repeats again.
    handleKeyDown(keyEvent(SDL_SCANCODE_DOWN));
    handleKeyDown(keyEvent(SDL_SCANCODE_DOWN, true));
    EXPECT_EQ(takeAllKeys(), (Keys{"#80", "#80"}));
}

SDL_WindowEvent windowEvent(SDL_WindowEventID what) {
    SDL_WindowEvent event{};
    event.type = SDL_WINDOWEVENT;
    event.event = static_cast<Uint8>(what);
    return event;
}

// Losing the focus or being minimised asks for a pause (a round takes it as
// F2) and forgets the held keys; the window's other events ask for nothing.
TEST_F(WindowKeyEvents, FocusLostAndMinimisedAskForAPause) {
    // Clears a request an earlier test may have left, which would otherwise be taken for the first
    // case's.
    takePauseRequest();
    struct Case { SDL_WindowEventID event; bool pauses; const char* name; };
    const Case cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true, "focus lost"},
        {SDL_WINDOWEVENT_MINIMIZED, true, "minimised"},
        {SDL_WINDOWEVENT_FOCUS_GAINED, false, "focus gained"},
        {SDL_WINDOWEVENT_RESTORED, false, "restored"},
        {SDL_WINDOWEVENT_MAXIMIZED, false, "maximised"},
        {SDL_WINDOWEVENT_EXPOSED, false, "exposed"},
        {SDL_WINDOWEVENT_SIZE_CHANGED, false, "resized"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case holds Left, delivers the window event and then sends a repeat. For "focus
        // lost" the repeat is ignored and one #75 remains; for "resized" the key is still held,
        // giving two.
        handleKeyDown(keyEvent(SDL_SCANCODE_LEFT));
        handleWindowFocusEvent(windowEvent(c.event));
        handleKeyDown(keyEvent(SDL_SCANCODE_LEFT, true));
        EXPECT_EQ(takePauseRequest(), c.pauses);
        // Taking the request also clears it, so a second call finds none.
        EXPECT_FALSE(takePauseRequest()) << "one request for one event";
        EXPECT_EQ(takeAllKeys(), (c.pauses ? Keys{"#75"} : Keys{"#75", "#75"})) << "the held key no longer repeats";
        // Lets go of Left in the cases that kept it held, so the next one begins with a new press.
        handleKeyUp(keyUpEvent(SDL_SCANCODE_LEFT));
    }
}

TEST_F(WindowKeyEvents, ARepeatAfterTheKeyWasLetGoIsIgnored) {
    handleKeyDown(keyEvent(SDL_SCANCODE_RIGHT));
    handleKeyUp(keyUpEvent(SDL_SCANCODE_RIGHT));
    handleKeyDown(keyEvent(SDL_SCANCODE_RIGHT, true));
    EXPECT_EQ(takeAllKeys(), (Keys{"#77"}));
}

// The window's own keys act on the first press only. Were repeats to count, holding F11 would
// switch full screen back and forth, and holding F12 would save one picture after another.
TEST_F(WindowKeyEvents, AltEnterF11AndF12AreTheWindowsOwn) {
    EXPECT_EQ(handleKeyDown(keyEvent(SDL_SCANCODE_RETURN, false, KMOD_LALT)), WindowKeyAction::ToggleFullScreen);
    EXPECT_EQ(handleKeyDown(keyEvent(SDL_SCANCODE_F11)), WindowKeyAction::ToggleFullScreen);
    EXPECT_EQ(handleKeyDown(keyEvent(SDL_SCANCODE_F11, true)), WindowKeyAction::None);
    EXPECT_EQ(handleKeyDown(keyEvent(SDL_SCANCODE_RETURN, true, KMOD_LALT)), WindowKeyAction::None);
    EXPECT_EQ(handleKeyDown(keyEvent(SDL_SCANCODE_KP_ENTER, false, KMOD_RALT)), WindowKeyAction::ToggleFullScreen);
    EXPECT_EQ(handleKeyDown(keyEvent(SDL_SCANCODE_F12)), WindowKeyAction::SaveScreenshot);
    EXPECT_EQ(handleKeyDown(keyEvent(SDL_SCANCODE_F12, true)), WindowKeyAction::None);
    // None of the window's own keys may also reach the game, not even the Enter of Alt+Enter.
    EXPECT_TRUE(takeAllKeys().empty());
    EXPECT_EQ(handleKeyDown(keyEvent(SDL_SCANCODE_RETURN)), WindowKeyAction::None);
    // NumLock is a modifier as well, but only Alt turns Enter into the window's key, so this one
    // gives the game "\r".
    EXPECT_EQ(handleKeyDown(keyEvent(SDL_SCANCODE_KP_ENTER, false, KMOD_NUM)), WindowKeyAction::None);
    EXPECT_EQ(takeAllKeys(), (Keys{"\r", "\r"}));
}

// Without NumLock the press itself gives the extended key, #72 for 8 and #81 for 3. With it the
// press gives nothing and the character comes from the text event, so "8" appears once.
TEST_F(WindowKeyEvents, TheKeypadFollowsNumLock) {
    handleKeyDown(keyEvent(SDL_SCANCODE_KP_8));
    handleKeyDown(keyEvent(SDL_SCANCODE_KP_3));
    handleKeyDown(keyEvent(SDL_SCANCODE_KP_8, false, KMOD_NUM));
    handleTextInput(textEvent("8"));
    EXPECT_EQ(takeAllKeys(), (Keys{"#72", "#81", "8"}));
}

// Characters outside ASCII are dropped with all their bytes, two for é and three for €, and the
// ASCII around them in the same event still comes through in order.
TEST_F(WindowKeyEvents, OnlyAsciiTextReachesTheGame) {
    handleTextInput(textEvent("\xc3\xa9"));  // é
    handleTextInput(textEvent("x.\xe2\x82\xac/"));  // x . € /
    EXPECT_EQ(takeAllKeys(), (Keys{"x", ".", "/"}));
}

}  // namespace
