// When to look for a sound device again after none could be opened: at the
// next tone, but at most once every few seconds, so that a device plugged in
// later is found without a silent game trying on every beep. Free of SDL for
// the tests.
#pragma once

struct SoundRetry {
    static constexpr double kEverySeconds = 5;
    double lastTry = 0;  // on the backend's elapsed clock

    // Whether a tone asked for at now may try again; when so, counts it as tried.
    bool tryNow(double now) {
        if (now - lastTry < kEverySeconds) return false;
        lastTry = now;
        return true;
    }
};
