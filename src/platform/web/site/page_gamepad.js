// Gamepads through the browser's Gamepad API, as in the window, listened for
// only once the player asks for them.

(function (page) {
  'use strict';
  // The D-pad and the left stick are the arrows (repeating when held), A Enter,
  // B Esc, X F3, Y Space, Start F2, Back F1. The first pad pressed is the one
  // listened to until it goes; a stick counts only well past its centre. The
  // pads are read once a frame, and only while one is connected and the
  // player has asked for gamepads (below).
  var kPadButtons = [[0, 0, 13], [1, 0, 27], [2, 1, 61], [3, 0, 32], [9, 1, 60], [8, 1, 59]];  // button, extended, code
  var kPadDirections = [[12, 1, -1, 72], [13, 1, 1, 80], [14, 0, -1, 75], [15, 0, 1, 77]];  // button, axis, sign, scan
  var kStickPushed = 0.5, kStickLetGo = 0.37, kRepeatDelayMs = 400, kRepeatIntervalMs = 80;
  var pad = { index: -1, buttons: [], held: [false, false, false, false], stick: [false, false, false, false],
              nextRepeat: [0, 0, 0, 0], polling: false };
  function padKey(extended, code) {
    if (page.running) _zorbelkan_pad_key(extended, code);
  }
  function pressed(gamepad, button) {
    var b = gamepad.buttons[button];
    return !!b && (b.pressed || b.value > 0.5);
  }
  function letPadGo() {
    pad.index = -1;
    pad.buttons = [];
    pad.held = [false, false, false, false];
    pad.stick = [false, false, false, false];
  }
  function readPads(now) {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    var listened = null, any = false;
    for (var i = 0; i < pads.length; i++) {
      var gamepad = pads[i];
      if (!gamepad || gamepad.connected === false) continue;
      any = true;
      if (pad.index < 0) {
        var active = kPadButtons.some(function (b) { return pressed(gamepad, b[0]); }) ||
          kPadDirections.some(function (d) { return pressed(gamepad, d[0]) || d[2] * (gamepad.axes[d[1]] || 0) >= kStickPushed; });
        if (active) pad.index = gamepad.index;
      }
      if (gamepad.index === pad.index) listened = gamepad;
    }
    if (pad.index >= 0 && !listened) letPadGo();  // unplugged: its held directions stop
    if (listened) {
      kPadButtons.forEach(function (b) {
        var down = pressed(listened, b[0]);
        if (down && !pad.buttons[b[0]]) padKey(b[1], b[2]);
        pad.buttons[b[0]] = down;
      });
      kPadDirections.forEach(function (d, k) {
        var travel = d[2] * (listened.axes[d[1]] || 0);
        pad.stick[k] = travel >= (pad.stick[k] ? kStickLetGo : kStickPushed);
        var down = pressed(listened, d[0]) || pad.stick[k];
        if (down && !pad.held[k]) {
          padKey(1, d[3]);
          pad.nextRepeat[k] = now + kRepeatDelayMs;
        } else if (down && now >= pad.nextRepeat[k]) {
          padKey(1, d[3]);
          pad.nextRepeat[k] = now - pad.nextRepeat[k] >= kRepeatIntervalMs ? now + kRepeatIntervalMs : pad.nextRepeat[k] + kRepeatIntervalMs;
        }
        pad.held[k] = down;
      });
    }
    pad.polling = any && padListened;
    if (pad.polling) requestAnimationFrame(readPads);
  }
  // A page that listens for gamepads at all (or asks for them) has the
  // browser poll them a few hundred times a second, even with none there:
  // so the page listens only once the player ticks the Gamepad box under the
  // picture, and the browser's local storage keeps the choice.
  var kPadKey = 'zorbelkan-gamepad';
  var padListened = false;
  function padConnected() {
    if (!padListened || pad.polling) return;
    pad.polling = true;
    requestAnimationFrame(readPads);
  }
  function listenForPads(on) {
    padListened = on;
    if (on) {
      window.addEventListener('gamepadconnected', padConnected);
      padConnected();  // one already there is read at once
    } else {
      window.removeEventListener('gamepadconnected', padConnected);
      letPadGo();
    }
  }
  var padBox = document.getElementById('padOn');
  try { padBox.checked = window.localStorage.getItem(kPadKey) === '1'; } catch (error) { padBox.checked = false; }
  document.getElementById('padLabel').addEventListener('mousedown', function (event) { event.preventDefault(); });
  padBox.addEventListener('change', function () {
    padBox.blur();
    try { window.localStorage.setItem(kPadKey, padBox.checked ? '1' : '0'); } catch (error) { /* not kept */ }
    listenForPads(padBox.checked);
  });
  if (padBox.checked) listenForPads(true);
})(zorbelkanPage);
