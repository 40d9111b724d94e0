// Gamepads as the game's keys, played on SDL's virtual joysticks: each
// button and stick direction, drift, repeats, several pads, unplugging.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <poll.h>

#include "platform/keyboard.h"
#include "platform/window/gamepads.h"

namespace {

std::string takeAll() {
    std::string all;
    while (keyWaiting()) {
        const KeyPress key = takeWaitingKey();
        if (!all.empty()) all += ' ';
        all += key.length == 2 ? std::string("#").append(std::to_string(key.bytes[1])) : std::string(1, char(key.bytes[0]));
    }
    return all;
}

// One virtual pad with the buttons and sticks of a standard game controller.
struct VirtualPad {
    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;

    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        if (deviceIndex >= 0) joystick = SDL_JoystickOpen(deviceIndex);
    }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool ok() const { return joystick != nullptr; }
    SDL_JoystickID id() const { return SDL_JoystickInstanceID(joystick); }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0); }
    void axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick, a, value); }
    void unplug() {
        if (!joystick) return;
        const int index = deviceIndex;
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        SDL_JoystickDetachVirtual(index);
    }
};

class GamepadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        char folder[] = "/tmp/zorbelkan-input-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        devices = folder;
        ASSERT_TRUE(openGamepads(devices.c_str())) << SDL_GetError();
        clearKeyBuffer();
        setKeyBufferCapacity(200);
        now = 100;
        deliver();
    }
    void TearDown() override {
        closeGamepads();
        setKeyBufferCapacity(15);
        clearKeyBuffer();
        if (!devices.empty()) std::filesystem::remove_all(devices);
    }

    // Lets the pads' state become events, as a wait does, and hands them
    // over at the time now.
    void deliver() {
        updateGamepads(now);
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event) > 0) handleGamepadEvent(event, now);
    }
    // Presses and lets go of a button, and says what the game got.
    std::string tap(VirtualPad& pad, SDL_GameControllerButton b) {
        pad.button(b, true);
        deliver();
        pad.button(b, false);
        deliver();
        return takeAll();
    }
    // Time passes in steps of the window's wait, the held directions repeating.
    void pass(double seconds) {
        for (double end = now + seconds; now < end - 1e-9;) {
            now += 0.01;
            repeatGamepadDirections(now);
        }
    }

    double now = 0;
    std::string devices;  // stands in for the system's folder of input devices
};

TEST_F(GamepadsTest, EachButtonAndDirectionGivesItsKey) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    deliver();
    struct ButtonCase {
        SDL_GameControllerButton button;
        const char* keys;
    };
    const ButtonCase buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, "\r"},           {SDL_CONTROLLER_BUTTON_B, "\x1b"},
        {SDL_CONTROLLER_BUTTON_X, "#61"},          {SDL_CONTROLLER_BUTTON_Y, " "},
        {SDL_CONTROLLER_BUTTON_START, "#60"},      {SDL_CONTROLLER_BUTTON_BACK, "#59"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "#72"},    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "#80"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "#75"},  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "#77"},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ""},  {SDL_CONTROLLER_BUTTON_GUIDE, ""},
    };
    for (const ButtonCase& c : buttons) EXPECT_EQ(tap(pad, c.button), c.keys) << c.button;

    struct StickCase {
        SDL_GameControllerAxis axis;
        Sint16 value;
        const char* keys;
    };
    const StickCase sticks[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, "#75"}, {SDL_CONTROLLER_AXIS_LEFTX, 32767, "#77"},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, "#72"}, {SDL_CONTROLLER_AXIS_LEFTY, 32767, "#80"},
        {SDL_CONTROLLER_AXIS_LEFTX, 20000, "#77"},  {SDL_CONTROLLER_AXIS_RIGHTX, 32767, ""},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, ""},
    };
    for (const StickCase& c : sticks) {
        pad.axis(c.axis, c.value);
        deliver();
        pad.axis(c.axis, 0);
        deliver();
        EXPECT_EQ(takeAll(), c.keys) << c.axis << " " << c.value;
    }
}

// Drift inside the dead zone gives nothing; a push past it one key, however
// it wobbles on the way back, until it is let go and pushed again.
TEST_F(GamepadsTest, DriftGivesNothing) {
    VirtualPad pad, other;
    ASSERT_TRUE(pad.ok() && other.ok()) << SDL_GetError();
    deliver();
    auto drift = [&](VirtualPad& p) {
        for (Sint16 d : {3000, -5000, 9000, -12000, 16000, -16000, 0}) {
            p.axis(SDL_CONTROLLER_AXIS_LEFTX, d);
            p.axis(SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(-d));
            deliver();
            pass(1.0);
        }
    };
    drift(other);
    EXPECT_EQ(listenedGamepad(), -1) << "drift picks no pad";
    EXPECT_EQ(tap(pad, SDL_CONTROLLER_BUTTON_A), "\r");
    drift(pad);
    EXPECT_EQ(takeAll(), "");
    for (Sint16 wobble : {26000, 13000, 25000, 12500, 30000}) {
        pad.axis(SDL_CONTROLLER_AXIS_LEFTX, wobble);
        deliver();
    }
    EXPECT_EQ(takeAll(), "#77");
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 5000);
    deliver();
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 26000);
    deliver();
    EXPECT_EQ(takeAll(), "#77");
}

// Held, a direction repeats as a held key does: once at the press, again
// after the delay, then at the interval; let go, it stops.
TEST_F(GamepadsTest, AHeldDirectionRepeats) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    deliver();
    EXPECT_NEAR(nextGamepadMoment(now), now + kPadLookInterval, 1e-9) << "a pad in: the wait looks soon";
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    deliver();
    EXPECT_EQ(takeAll(), "#77");
    EXPECT_NEAR(nextGamepadMoment(now + kRepeatDelay - 0.001), now + kRepeatDelay, 1e-9) << "or at the repeat";
    pass(kRepeatDelay - 0.02);
    EXPECT_EQ(takeAll(), "") << "not before the delay";
    pass(0.03 + 3 * kRepeatInterval);
    EXPECT_EQ(takeAll(), "#77 #77 #77 #77");
    // The stick held the same way as well: still one direction, no extra keys.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    deliver();
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    deliver();
    EXPECT_EQ(takeAll(), "");
    pass(kRepeatInterval);
    EXPECT_EQ(takeAll(), "#77");
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    deliver();
    pass(2.0);
    EXPECT_EQ(takeAll(), "");
    // Buttons do not repeat.
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    deliver();
    pass(2.0);
    EXPECT_EQ(takeAll(), "\r");
}

// Any number of pads: the first pressed is listened to, the others not,
// until it is unplugged; unplugged mid-round, its held directions stop.
TEST_F(GamepadsTest, TheFirstPadPressedIsTheOneAndUnpluggingReleasesIt) {
    VirtualPad first, second;
    ASSERT_TRUE(first.ok() && second.ok()) << SDL_GetError();
    deliver();
    EXPECT_EQ(tap(second, SDL_CONTROLLER_BUTTON_X), "#61");
    EXPECT_EQ(listenedGamepad(), second.id());
    EXPECT_EQ(tap(first, SDL_CONTROLLER_BUTTON_A), "") << "another pad is listened to";
    second.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    deliver();
    pass(kRepeatDelay + 0.01);
    EXPECT_EQ(takeAll(), "#75 #75");
    second.unplug();
    deliver();
    EXPECT_EQ(listenedGamepad(), -1);
    pass(2.0);
    EXPECT_EQ(takeAll(), "") << "the held direction is let go with the pad";
    EXPECT_EQ(tap(first, SDL_CONTROLLER_BUTTON_B), "\x1b") << "now the other pad may take over";
    EXPECT_EQ(listenedGamepad(), first.id());
    first.unplug();
    deliver();
    EXPECT_EQ(nextGamepadMoment(now), -1) << "no pad: the wait sleeps on";
    // A pad plugged in later is taken up too.
    VirtualPad third;
    ASSERT_TRUE(third.ok());
    deliver();
    EXPECT_EQ(tap(third, SDL_CONTROLLER_BUTTON_START), "#60");
}

// In the name entry A ends the name as Enter does.
TEST_F(GamepadsTest, AEndsTheNameAsEnterDoes) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    deliver();
    setTypingName(true);
    EXPECT_EQ(tap(pad, SDL_CONTROLLER_BUTTON_A), "\r");
    setTypingName(false);
}

}  // namespace

// With no pad in, a wait sleeps until the input devices change; then it
// looks for new pads for a while and sleeps on again. With no such folder to
// watch, pads are looked for at the waits that come anyway.
TEST_F(GamepadsTest, ANewDeviceWakesTheWaitToLookForPadsForAWhile) {
    const int watch = gamepadWatchDescriptor();
    ASSERT_GE(watch, 0);
    auto changed = [&] {
        pollfd source{watch, POLLIN, 0};
        return poll(&source, 1, 0) == 1;
    };
    deliver();
    EXPECT_FALSE(changed());
    EXPECT_EQ(nextGamepadMoment(now), -1) << "nothing plugged in: the wait sleeps on";

    std::FILE* device = std::fopen((devices + "/event7").c_str(), "w");
    ASSERT_NE(device, nullptr);
    std::fclose(device);
    EXPECT_TRUE(changed()) << "a new device wakes the wait";
    deliver();
    EXPECT_FALSE(changed()) << "the change is taken once";
    EXPECT_NEAR(nextGamepadMoment(now), now + kPadSearchInterval, 1e-9) << "it looks again soon";
    EXPECT_NEAR(nextGamepadMoment(now + kPadSearchSeconds - 0.1), now + kPadSearchSeconds, 1e-9);
    EXPECT_EQ(nextGamepadMoment(now + kPadSearchSeconds), -1) << "and then sleeps on";

    // A pad that comes is taken up, its buttons read at every wait.
    now += 1;
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    deliver();
    EXPECT_EQ(tap(pad, SDL_CONTROLLER_BUTTON_Y), " ");

    closeGamepads();
    ASSERT_TRUE(openGamepads((devices + "/none").c_str()));
    EXPECT_EQ(gamepadWatchDescriptor(), -1) << "no folder: nothing to watch";
    EXPECT_EQ(nextGamepadMoment(now), -1) << "and no wake-ups of its own";
}
