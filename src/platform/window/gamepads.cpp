#include "platform/window/gamepads.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "platform/keyboard.h"
#include "platform/window/descriptor_waits.h"

namespace {

enum Direction { kUp, kDown, kLeft, kRight, kDirections };

constexpr std::array<uint8_t, kDirections> kArrowScan = {keys::kUp, keys::kDown, keys::kLeft, keys::kRight};

struct HeldDirection {
    bool byPad = false;    // the D-pad
    bool byStick = false;  // the left stick
    double nextRepeat = 0;
    bool held() const { return byPad || byStick; }
};

struct OpenPad {
    SDL_GameController* controller;
    SDL_JoystickID id;
};

bool started = false;
std::vector<OpenPad> pads;
// Plugging a pad in changes the input devices' folder; a watch on it wakes
// an idle wait, which then looks for new pads for a while (the system may
// make the device usable some time after its node appears).
int deviceWatch = -1;
double searchUntil = -1;
double nextSearch = 0;
SDL_JoystickID listened = -1;
std::array<HeldDirection, kDirections> directions{};

// The game key of a button, or none for the D-pad and the buttons the game
// has no use for.
KeyPress buttonKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return KeyPress::character(keys::kEnter);
        case SDL_CONTROLLER_BUTTON_B: return KeyPress::character(keys::kEsc);
        case SDL_CONTROLLER_BUTTON_X: return KeyPress::extended(keys::kF3);
        case SDL_CONTROLLER_BUTTON_Y: return KeyPress::character(keys::kSpace);
        case SDL_CONTROLLER_BUTTON_START: return KeyPress::extended(keys::kF2);
        case SDL_CONTROLLER_BUTTON_BACK: return KeyPress::extended(keys::kF1);
        default: return {};
    }
}

int buttonDirection(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return kUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kRight;
        default: return -1;
    }
}

void releaseDirections() { directions.fill(HeldDirection{}); }

// A direction that was not held becomes held: its key at once, repeats later.
void setDirection(int direction, bool HeldDirection::*source, bool on, double now) {
    HeldDirection& d = directions[static_cast<size_t>(direction)];
    const bool before = d.held();
    d.*source = on;
    if (!before && d.held()) {
        queueKey(KeyPress::extended(kArrowScan[static_cast<size_t>(direction)]));
        d.nextRepeat = now + kRepeatDelay;
    }
}

// Whether events of this pad count: it is the one listened to, or none is
// yet and this one is pressed now.
bool listensTo(SDL_JoystickID id, bool pressed) {
    if (listened == -1 && pressed) listened = id;
    return listened == id;
}

void openPad(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    for (const OpenPad& pad : pads)
        if (pad.id == id) {
            SDL_GameControllerClose(controller);  // opened once already; SDL counts the opens
            return;
        }
    pads.push_back({controller, id});
}

void closePad(SDL_JoystickID id) {
    for (size_t i = 0; i < pads.size(); ++i)
        if (pads[i].id == id) {
            SDL_GameControllerClose(pads[i].controller);
            pads.erase(pads.begin() + static_cast<long>(i));
            break;
        }
    if (listened == id) {
        listened = -1;
        releaseDirections();
    }
}

void moveStick(Uint8 axis, Sint16 value, double now) {
    int lower, upper;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        lower = kLeft;
        upper = kRight;
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        lower = kUp;  // SDL's y grows downwards
        upper = kDown;
    } else {
        return;
    }
    auto pushed = [value](bool towardsLower, bool wasHeld) {
        const int travel = towardsLower ? -value : value;
        return travel >= (wasHeld ? kStickLetGo : kStickPushed);
    };
    setDirection(lower, &HeldDirection::byStick, pushed(true, directions[static_cast<size_t>(lower)].byStick), now);
    setDirection(upper, &HeldDirection::byStick, pushed(false, directions[static_cast<size_t>(upper)].byStick), now);
}

bool stickPushed(Sint16 value) { return std::abs(static_cast<int>(value)) >= kStickPushed; }

}  // namespace

bool openGamepads(const char* inputDevices) {
    if (started) return true;
    // The wait reads the pads itself, only while one is in or may just have
    // come: SDL would otherwise look for devices at every wake-up.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started) return false;
    deviceWatch = openDeviceWatch(inputDevices);
    searchUntil = -1;
    nextSearch = 0;
    SDL_GameControllerUpdate();  // the pads plugged in already
    return true;
}

int gamepadWatchDescriptor() { return deviceWatch; }

void updateGamepads(double now) {
    if (!started) return;
    if (deviceWatch >= 0 && takeDeviceChanges(deviceWatch)) searchUntil = now + kPadSearchSeconds;
    const bool searching = now < searchUntil || (deviceWatch < 0 && now >= nextSearch);
    if (pads.empty() && !searching) return;
    if (pads.empty()) nextSearch = now + kPadSearchInterval;
    SDL_GameControllerUpdate();
}

void closeGamepads() {
    for (const OpenPad& pad : pads) SDL_GameControllerClose(pad.controller);
    pads.clear();
    listened = -1;
    releaseDirections();
    closeDeviceWatch(deviceWatch);
    deviceWatch = -1;
    if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started = false;
}

bool handleGamepadEvent(const SDL_Event& event, double now) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: openPad(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: closePad(event.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            const Uint8 button = event.cbutton.button;
            const int direction = buttonDirection(button);
            const KeyPress key = buttonKey(button);
            if (direction < 0 && key.none()) return true;
            if (!listensTo(event.cbutton.which, down)) return true;
            if (direction >= 0) setDirection(direction, &HeldDirection::byPad, down, now);
            else if (down) queueKey(key);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const Uint8 axis = event.caxis.axis;
            if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return true;
            if (!listensTo(event.caxis.which, stickPushed(event.caxis.value))) return true;
            moveStick(axis, event.caxis.value, now);
            return true;
        }
        default: return false;
    }
}

bool repeatGamepadDirections(double now) {
    bool repeated = false;
    for (size_t direction = 0; direction < directions.size(); ++direction) {
        HeldDirection& d = directions[direction];
        if (!d.held() || now < d.nextRepeat) continue;
        queueKey(KeyPress::extended(kArrowScan[direction]));
        repeated = true;
        // A late call gives one repeat, not a burst of the ones it missed.
        d.nextRepeat = now - d.nextRepeat >= kRepeatInterval ? now + kRepeatInterval : d.nextRepeat + kRepeatInterval;
    }
    return repeated;
}

double nextGamepadMoment(double now) {
    if (pads.empty()) return now < searchUntil ? std::min(searchUntil, now + kPadSearchInterval) : -1;
    double next = now + kPadLookInterval;
    for (const HeldDirection& d : directions)
        if (d.held() && d.nextRepeat < next) next = d.nextRepeat;
    return next;
}

SDL_JoystickID listenedGamepad() { return listened; }
