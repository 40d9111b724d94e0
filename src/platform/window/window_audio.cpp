#include "platform/window/window_audio.h"

#include <cstdio>

#include <SDL.h>

#include "platform/backend.h"
#include "platform/speaker.h"
#include "platform/window/tone_synth.h"

namespace {

SDL_AudioDeviceID device = 0;
ToneSynth synth;  // touched only under the device's lock

// The PC's beep: 800 Hz for a quarter of a second.
constexpr double kBeepHz = 800, kBeepSeconds = 0.25;

void fillAudio(void*, Uint8* stream, int bytes) {
    renderTones(synth, reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(sizeof(int16_t)));
}

void sayNoAudio() {
    std::fprintf(stderr, "Zorbelkan II: no audio device could be opened (%s); the game runs silent.\n",
                 SDL_GetError());
}

void queueSound(double hz, double seconds) {
    if (!device) return;
    SDL_LockAudioDevice(device);
    queueTone(synth, hz, seconds);
    SDL_UnlockAudioDevice(device);
}

}  // namespace

void openAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        sayNoAudio();
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;  // about 12 ms: a tone starts soon after it is asked for
    wanted.callback = fillAudio;
    SDL_AudioSpec got{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device) {
        sayNoAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    synth.sampleRate = got.freq;
    SDL_PauseAudioDevice(device, 0);
}

void closeAudio() {
    if (!device) return;
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void backendPlayTone(double hz, double ticks) { queueSound(hz, ticks / kClockTicksPerSecond); }

void backendPlayBeep() { queueSound(kBeepHz, kBeepSeconds); }
