#include "platform/window/window_audio.h"

#include <cstdio>

#include <SDL.h>

#include "game/replay_player.h"
#include "platform/backend.h"
#include "platform/speaker.h"
#include "platform/window/sound_retry.h"
#include "platform/window/quiet_stderr.h"
#include "platform/window/tone_synth.h"

namespace {

SDL_AudioDeviceID device = 0;
// While no tone sounds the device is paused and its lock held: SDL's audio
// thread, which would otherwise hand silence to the sound card a hundred
// times a second, then sleeps on the lock.
bool resting = false;
ToneSynth synth;  // touched only under the device's lock
SoundRetry retry;  // while there is no device

// The device rests only once the last tone has been followed by this much
// silence. On the way to the sound card SDL may convert the samples (another
// rate, another buffer size), handing them on in whole device buffers: the
// silence pushes a tone's last part-filled buffer through, where resting at
// once would hold it back and play it at the start of the next tone.
constexpr double kDrainSeconds = 0.05;

// The PC's beep: 800 Hz for a quarter of a second.
constexpr double kBeepHz = 800, kBeepSeconds = 0.25;

void fillAudio(void*, Uint8* stream, int bytes) {
    renderTones(synth, reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(sizeof(int16_t)));
}

void sayNoAudio() {
    std::fprintf(stderr,
                 "zorbelkan: no sound device could be opened (%s); the game runs silent, "
                 "and looks again when it next sounds\n",
                 SDL_GetError());
}

void restDevice() {
    SDL_PauseAudioDevice(device, 1);
    SDL_LockAudioDevice(device);
    resting = true;
}

void wakeDevice() {
    if (!resting) return;
    resting = false;
    SDL_PauseAudioDevice(device, 0);
    SDL_UnlockAudioDevice(device);
}

SDL_AudioDeviceID openDevice();
void restDevice();

// Looks for a device once more, quietly; a device plugged in since the last
// try then sounds from this tone on.
void tryAgainForDevice() {
    if (!retry.tryNow(backendElapsedSeconds())) return;
    int realStandardError = muteStandardError();
    device = openDevice();
    restoreStandardError(realStandardError);
    if (!device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    restDevice();
}

void queueSound(double hz, double seconds) {
    if (!device) tryAgainForDevice();
    if (!device) return;
    SDL_LockAudioDevice(device);
    queueTone(synth, hz, seconds);
    SDL_UnlockAudioDevice(device);
    wakeDevice();
}

// The device, or 0 when none could be had.
SDL_AudioDeviceID openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;  // about 12 ms: a tone starts soon after it is asked for
    wanted.callback = fillAudio;
    SDL_AudioSpec got{};
    SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (opened) synth.sampleRate = got.freq;
    return opened;
}

}  // namespace

bool openAudio() {
    int realStandardError = muteStandardError();
    device = openDevice();
    restoreStandardError(realStandardError);
    retry.lastTry = backendElapsedSeconds();
    if (!device) {
        sayNoAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device rests until the first tone.
    restDevice();
    return true;
}

namespace {

// Samples still to render before the device may rest; under its lock.
int64_t samplesBeforeRest() {
    return samplesUntilDrained(synth, static_cast<int64_t>(kDrainSeconds * synth.sampleRate));
}

}  // namespace

void silenceSoundWhenIdle() {
    if (!device || resting) return;
    // Tones end faded to nothing, so resting once they have drained neither
    // clicks nor cuts.
    SDL_LockAudioDevice(device);
    bool drained = samplesBeforeRest() == 0;
    SDL_UnlockAudioDevice(device);
    if (drained) restDevice();
}

double nextSoundRestMoment(double now) {
    if (!device || resting) return -1;
    SDL_LockAudioDevice(device);
    const double left = static_cast<double>(samplesBeforeRest()) / synth.sampleRate;
    SDL_UnlockAudioDevice(device);
    return now + left;
}

void closeAudio() {
    if (!device) return;
    wakeDevice();  // closing waits for the audio thread, which must not sleep on the lock
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void backendPlayTone(double hz, double ticks) { queueSound(hz, tonePlaysSeconds(ticks / kClockTicksPerSecond)); }

void backendPlayBeep() { queueSound(kBeepHz, tonePlaysSeconds(kBeepSeconds)); }
