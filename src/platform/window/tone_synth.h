// The speaker's sound: square waves, one tone after another, each faded in
// and out over a couple of milliseconds so that its edges do not click. Free
// of SDL so that the tests can check the samples; the window's audio callback
// runs it under the audio device's lock.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>

struct QueuedTone {
    double hz;        // 0 (or out of hearing) plays as silence of the same length
    int64_t samples;  // length at the output rate
};

struct ToneSynth {
    int sampleRate = 44100;
    double amplitude = 0.2;  // of full scale: a moderate volume
    std::deque<QueuedTone> queue;
    int64_t played = 0;  // samples of the front tone already played
    double phase = 0;    // of the front tone's wave, 0..1
    int64_t silenceAfterTones = 0;  // samples of silence rendered since the last tone ended
};

constexpr double kToneFadeSeconds = 0.002;

inline void queueTone(ToneSynth& synth, double hz, double seconds) {
    auto samples = static_cast<int64_t>(std::llround(seconds * synth.sampleRate));
    if (samples <= 0) return;
    synth.queue.push_back({hz, samples});
    synth.silenceAfterTones = 0;
}

inline bool tonesPending(const ToneSynth& synth) { return !synth.queue.empty(); }

// The samples still to render until the last tone queued has been followed
// by `silence` samples of silence; 0 once it has.
inline int64_t samplesUntilDrained(const ToneSynth& synth, int64_t silence) {
    int64_t left = synth.queue.empty() ? 0 : -synth.played;
    for (const QueuedTone& tone : synth.queue) left += tone.samples;
    return std::max<int64_t>(0, left + silence - synth.silenceAfterTones);
}

// The square wave (+1 for the first half period, -1 for the second) averaged
// over one sample, from phase p for a step dp: the exact box filter, which
// keeps high tones from turning into aliased whistles.
inline double squareAverage(double p, double dp) {
    auto integral = [](double x) {
        x -= std::floor(x);
        return x < 0.5 ? x : 1.0 - x;
    };
    return (integral(p + dp) - integral(p)) / dp;
}

// Gain 0..1 at sample i of a tone n samples long: a linear fade in and out.
inline double toneEnvelope(int64_t i, int64_t n, int64_t fade) {
    fade = std::max<int64_t>(1, std::min(fade, n / 2));
    double in = static_cast<double>(i + 1) / static_cast<double>(fade);
    double out = static_cast<double>(n - i) / static_cast<double>(fade);
    return std::min({1.0, in, out});
}

// Fills out with the next count samples; silence once the tones run out.
inline void renderTones(ToneSynth& synth, int16_t* out, int count) {
    const auto fade = static_cast<int64_t>(std::llround(kToneFadeSeconds * synth.sampleRate));
    for (int k = 0; k < count; ++k) {
        if (synth.queue.empty()) {
            std::fill(out + k, out + count, int16_t{0});
            synth.silenceAfterTones += count - k;
            return;
        }
        const QueuedTone& tone = synth.queue.front();
        double value = 0;
        double dp = tone.hz / synth.sampleRate;
        if (tone.hz >= 20 && dp < 0.5) {
            value = squareAverage(synth.phase, dp) * toneEnvelope(synth.played, tone.samples, fade);
            synth.phase += dp;
            synth.phase -= std::floor(synth.phase);
        }
        out[k] = static_cast<int16_t>(std::lround(value * synth.amplitude * 32767.0));
        if (++synth.played >= tone.samples) {
            synth.queue.pop_front();
            synth.played = 0;
            synth.phase = 0;
        }
    }
}
