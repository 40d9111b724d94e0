// The speaker of the window build: SDL audio, or silence where there is none.
#pragma once

// Opens the audio device, true when it could; where none can be had says so
// once and stays silent, looking again at a tone now and then (a device
// plugged in later then sounds).
bool openAudio();
void closeAudio();
// Pauses the audio device while no tone is queued, so that its thread sleeps;
// the next tone asked for starts it again.
void silenceSoundWhenIdle();
// The moment on the elapsed clock from `now` at which silenceSoundWhenIdle
// can next pause the device (now itself once the tones have drained), -1
// while it is paused: a wait wakes then, so the device does not run on
// through a long wait for a key.
double nextSoundRestMoment(double now);
