// Sound: the game's tones as square waves, the audio resting while nothing
// sounds.

(function (page) {
  'use strict';
  // Browsers let a page start its audio only from the player's
  // key or click; tones asked for before then are dropped.
  var audio = null;
  var nextToneStart = 0;
  function startSound() {
    try {
      if (!audio) audio = new AudioContext({ latencyHint: 'interactive' });
      if (audio.state === 'suspended' && !resting && !waking) {
        wake();
        restSoon(0);
      }
    } catch (error) {
      audio = null;
    }
  }
  ['keydown', 'pointerdown', 'touchend'].forEach(function (type) {
    window.addEventListener(type, startSound, true);
  });

  // While nothing sounds the audio rests (suspended, as the window build
  // closes its device), so that its threads do not wake the machine in
  // silence; a tone wakes it, and starts at the moment it is asked for.
  var kRestAfterMs = 500;
  var restTimer = 0, resting = false;
  // The audio wakes a moment after it is asked to: the tones asked for
  // meanwhile (a burst of them, as a lost round's) are put on its time line,
  // which stands still until it runs, and sound from then on, one after another.
  var waking = false;
  function wake() {
    resting = false;
    waking = true;
    var woken = function () { waking = false; };
    audio.resume().then(woken, woken);
  }
  function restSoon(afterSeconds) {
    clearTimeout(restTimer);
    restTimer = setTimeout(function () {
      if (!audio || audio.state !== 'running' || audio.currentTime < nextToneStart) return;
      resting = true;
      audio.suspend().catch(function () {});
    }, Math.max(0, afterSeconds) * 1000 + kRestAfterMs);
  }

  var kVolume = 0.2, kFadeSeconds = 0.002;
  // One tone after the others: a square wave faded in and out over a couple
  // of milliseconds so that its edges do not click. A frequency out of
  // hearing plays as silence of the same length.
  page.playTone = function (hz, seconds) {
    if (!audio || !(seconds > 0)) return;
    if (resting) {
      wake();
    } else if (audio.state !== 'running' && !waking) {
      return;
    }
    var start = Math.max(audio.currentTime, nextToneStart);
    var end = start + seconds;
    nextToneStart = end;
    restSoon(end - audio.currentTime);
    if (hz < 20 || hz >= audio.sampleRate / 2) return;
    var fade = Math.min(kFadeSeconds, seconds / 2);
    var wave = audio.createOscillator();
    wave.type = 'square';
    wave.frequency.value = hz;
    var gain = audio.createGain();
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(kVolume, start + fade);
    gain.gain.setValueAtTime(kVolume, end - fade);
    gain.gain.linearRampToValueAtTime(0, end);
    wave.connect(gain).connect(audio.destination);
    wave.start(start);
    wave.stop(end);
  };
})(zorbelkanPage);
