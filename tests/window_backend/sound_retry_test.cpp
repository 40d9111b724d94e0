// A game that found no sound device looks again at a tone, but not more than
// once every five seconds.
#include <gtest/gtest.h>

#include "platform/window/sound_retry.h"

namespace {

TEST(SoundRetry, TonesTryAgainAtMostOnceEveryFiveSeconds) {
    SoundRetry retry;
    retry.lastTry = 1.0;  // the try at start
    struct Tone {
        double at;
        bool tries;
    };
    const Tone tones[] = {{1.2, false}, {5.9, false}, {6.0, true}, {6.1, false},
                          {10.9, false}, {30.0, true}, {34.99, false}, {35.0, true}};
    for (const Tone& tone : tones) {
        SCOPED_TRACE(tone.at);
        EXPECT_EQ(retry.tryNow(tone.at), tone.tries);
    }
}

}  // namespace
