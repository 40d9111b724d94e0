#include "game/round_timer.h"

#include "platform/clock.h"

void updateRoundTimer() {}
void pauseClock(int16_t) {}

void waitSeconds(float seconds) {
    float start = clockSeconds();
    for (;;) {
        float passed = clockSeconds() - start;
        if (passed >= seconds) return;
        letTimePass(seconds - passed);
    }
}
