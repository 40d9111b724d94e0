// The speaker in the page: the page plays each tone as a square wave on the
// browser's audio, one after another. Browsers let a page make sound only
// after the player's first key or click; until then the tones are dropped
// and the game runs silent.
#include <emscripten.h>

#include "game/replay_player.h"
#include "platform/backend.h"
#include "platform/speaker.h"

namespace {

// The PC's beep: 800 Hz for a quarter of a second.
constexpr double kBeepHz = 800, kBeepSeconds = 0.25;

}  // namespace

EM_JS(void, playToneInPage, (double hz, double seconds), {
    zorbelkanPage.playTone(hz, seconds);
});

void backendPlayTone(double hz, double ticks) { playToneInPage(hz, tonePlaysSeconds(ticks / kClockTicksPerSecond)); }

void backendPlayBeep() { playToneInPage(kBeepHz, tonePlaysSeconds(kBeepSeconds)); }
