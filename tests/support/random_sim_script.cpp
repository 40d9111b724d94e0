#include "support/random_sim_script.h"

#include <cstdio>

namespace {

// SplitMix64: small, and the same on every machine.
struct Dice {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, size_t N>
    const T& pick(const T (&items)[N]) {
        return items[below(static_cast<int>(N))];
    }
};

// Keys weighted toward play: moves and placements often, the dialogs' keys now and then.
const char* const kKeys[] = {"Enter", "Enter", "Enter", "Left", "Left", "Right", "Right", "PgUp", "Home",
                             "Space", "Up", "Down", "End", "PgDn", "Esc", "F1", "F2", "F3", "c", "F9", "F10",
                             "y", "Y", "n", "N", "a", "Z", ".", "/", "Backspace", "Tab", "Delete", "7"};

// Seconds with three decimals (or fewer), from the very short to a round's whole time.
std::string seconds(Dice& dice) {
    int ms;
    int kind = dice.below(100);
    if (kind < 35) {
        ms = dice.below(300);
    } else if (kind < 65) {
        ms = 300 + dice.below(2700);
    } else if (kind < 80) {
        // Near a tick of the clock (54.9 ms) or a multiple of it.
        ms = 55 * (1 + dice.below(40)) + dice.below(3) - 1;
    } else if (kind < 94) {
        ms = 3000 + dice.below(17000);
    } else if (kind < 99) {
        ms = 20000 + dice.below(60000);
    } else {
        ms = 295000 + dice.below(15000);  // a round running out of time
    }
    if (ms < 0) ms = 0;
    char text[32];
    switch (dice.below(4)) {
        case 0: std::snprintf(text, sizeof text, "%d.%03d", ms / 1000, ms % 1000); break;
        case 1: std::snprintf(text, sizeof text, "%g", ms / 1000.0); break;
        case 2: std::snprintf(text, sizeof text, "%d", (ms + 500) / 1000); break;
        default: std::snprintf(text, sizeof text, "%.4f", ms / 1000.0 + dice.below(10) / 10000.0); break;
    }
    return text;
}

}  // namespace

RandomSimScript randomSimScript(uint32_t number) {
    Dice dice{0x5EED0000ull + number * 0x100000001B3ull};
    RandomSimScript script;
    script.options = {"--seed", std::to_string(dice.next() & 0xFFFFFFFFu), "--date", "12-24-2026"};
    if (dice.chance(30)) {
        // Now and then just before midnight, so the clock runs past it.
        int clock = dice.chance(30) ? 86399 - dice.below(30) : dice.below(86400);
        script.options.insert(script.options.end(), {"--clock", std::to_string(clock)});
    }
    if (dice.chance(20)) {
        const char* const steps[] = {"open", "lock", "read", "write", "close", "load", "sync"};
        const int errors[] = {70, 71, 53, 61, 57};
        script.options.push_back("--fail-file");
        script.options.push_back(std::string(dice.pick(steps)) + ":" + std::to_string(1 + dice.below(3)) + ":" +
                                 std::to_string(dice.pick(errors)));
    }

    if (dice.chance(15)) script.options.push_back("--symbols");

    std::string& text = script.text;
    // Most scripts go on into a round; the rest stay with the title and menus.
    if (dice.chance(75)) text += "idle\nkey Enter\nidle\n";
    const int commands = 5 + dice.below(40);
    for (int i = 0; i < commands; ++i) {
        int kind = dice.below(100);
        if (kind < 40) {
            text += "key";
            for (int k = 1 + dice.below(4); k > 0; --k) {
                text += ' ';
                text += dice.pick(kKeys);
            }
        } else if (kind < 55) {
            text += "run " + seconds(dice);
        } else if (kind < 68) {
            text += dice.chance(20) ? "idle" : "idle " + seconds(dice);
        } else if (kind < 74) {
            std::string name = "shot-" + std::to_string(script.shots.size()) + ".pgm";
            script.shots.push_back(name);
            text += "shot " + name;
        } else if (kind < 82) {
            text += "state";
        } else if (kind < 87) {
            text += "tones";
        } else if (kind < 91) {
            text += "focus-lost";
        } else if (kind < 94) {
            const char* const words[] = {"type ABC", "type  a.b/", "key Nope", "run", "run -1", "idle 1 2",
                                         "shot x.bmp", "dance", "  state  ", "\t", ""};
            text += dice.pick(words);
        } else if (kind < 99) {
            // Keys and a run in one go, as a bot sends them.
            text += std::string("key ") + dice.pick(kKeys) + "\nidle";
        } else {
            text += "quit";
        }
        text += dice.chance(3) ? "\r\n" : "\n";
    }
    text += "state\ntones\n";
    return script;
}
