// The page around the game: it shows the picture, sharply scaled into the
// largest 4:3 box the tab has room for; plays the tones; keeps the game's
// folder in IndexedDB; hands the address's options to the game; and offers
// window.zorbelkan for tests and for players who share a game. This file runs
// inside the game's script, before the game starts.

var zorbelkanPage = (function () {
  'use strict';
  var folder = '/zorbelkan';  // the game's folder, as web_backend.h names it
  var page = {
    wake: null,           // ends the game's sleep, while it sleeps until an event
    keepsScores: false,   // whether the browser stores the game's folder
  };

  // ---- The address: ?seed=N&date=MM-DD-YYYY, checked by the game.
  var params = new URLSearchParams(window.location.search);
  var args = [];
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  if (params.has('date')) args.push('--date', params.get('date'));
  Module['arguments'] = args;

  // ---- The colour-blind symbols: the box under the picture, remembered in
  // the browser's local storage; F9 in the game ticks it too.
  var kSymbolsKey = 'zorbelkan-symbols';
  function storedSymbols() {
    try { return window.localStorage.getItem(kSymbolsKey) === '1'; } catch (error) { return false; }
  }
  function storeSymbols(on) {
    try { window.localStorage.setItem(kSymbolsKey, on ? '1' : '0'); } catch (error) { /* not kept */ }
  }
  if (storedSymbols()) args.push('--symbols');

  // ---- The line under the picture.
  var stage = document.getElementById('stage');
  var screen = document.getElementById('screen');
  var line = document.getElementById('line');
  var note = document.getElementById('note');
  var notes = [];
  function say(text) {
    if (notes.indexOf(text) >= 0) return;
    notes.push(text);
    note.textContent = notes.join(' ');
    note.hidden = false;
  }

  // ---- Loading: a line in the picture's place until the first frame, with
  // the bytes of the WebAssembly fetched so far. Opened as a file the page
  // cannot fetch it, and says how to serve it instead.
  var loading = document.getElementById('loading');
  function showLoading(text) {
    if (loading) loading.textContent = text;
  }
  if (window.location.protocol === 'file:') {
    showLoading('This page must be served over HTTP, not opened as a file: run ' +
      '"python3 -m http.server 8000 -d build-web/site" and open http://127.0.0.1:8000/');
  }
  // The WebAssembly compiled while it arrives (where the server calls it
  // application/wasm), its bytes counted on the way.
  Module['instantiateWasm'] = function (imports, receiveInstance) {
    fetch('zorbelkan.wasm', { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      var type = response.headers.get('content-type') || '';
      var got = 0;
      var counted = response.body && window.TransformStream ? new Response(response.body.pipeThrough(new TransformStream({
        transform: function (chunk, out) {
          got += chunk.length;
          showLoading('Loading Zorbelkan II\u2026 ' + Math.round(got / 1024) + ' KB');
          out.enqueue(chunk);
        },
      })), { headers: { 'content-type': type } }) : response;
      if (WebAssembly.instantiateStreaming && type.split(';')[0].trim() === 'application/wasm') {
        return WebAssembly.instantiateStreaming(counted, imports);
      }
      return counted.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    }).then(function (result) {
      showLoading('Starting\u2026');
      receiveInstance(result.instance, result.module);
    }, function (error) {
      if (window.location.protocol !== 'file:') showLoading('The game could not be loaded: ' + error.message);
      console.error('Zorbelkan II: the game could not be loaded: ' + error.message);
    });
    return {};
  };

  // ---- Full screen: the button, Alt+Enter and F11 (from the game's keys).
  page.toggleFullScreen = function () {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(function () {});
    }
  };
  var fullButton = document.getElementById('full');
  // A click must not leave the focus on the button, where Enter or Space
  // would press it again instead of reaching the game.
  fullButton.addEventListener('mousedown', function (event) { event.preventDefault(); });
  fullButton.addEventListener('click', function () { fullButton.blur(); page.toggleFullScreen(); });

  // The box keeps no focus either, or Space would tick it instead of playing.
  var symbolsBox = document.getElementById('symbols');
  symbolsBox.checked = storedSymbols();
  document.getElementById('symbolsLabel').addEventListener('mousedown', function (event) { event.preventDefault(); });
  symbolsBox.addEventListener('change', function () {
    symbolsBox.blur();
    storeSymbols(symbolsBox.checked);
    if (running) _zorbelkan_set_symbols(symbolsBox.checked ? 1 : 0);
  });
  // F9 pressed in the game: the box follows, and the choice is kept. Looked
  // at when the picture changes and just after a key, never on a timer.
  function followSymbols() {
    if (!running) return;
    var on = _zorbelkan_symbols() !== 0;
    if (on === symbolsBox.checked) return;
    symbolsBox.checked = on;
    storeSymbols(on);
  }
  window.addEventListener('keyup', function () { setTimeout(followSymbols, 50); });

  // ---- Gamepads through the browser's Gamepad API, as in the window: the
  // D-pad and the left stick are the arrows (repeating when held), A Enter,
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
    if (running) _zorbelkan_pad_key(extended, code);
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

  // ---- The picture, scaled as the window build scales it (sharp
  // bilinear): as if blown up by whole numbers with no smoothing, then
  // smoothly scaled the rest of the way into the box. Each game pixel stays
  // a crisp block; only a device pixel at its edge blends with the
  // neighbour. The browser's canvas does it (below); where it cannot, each
  // device column (and row) reads at most two neighbouring game columns
  // (rows) with a fixed weight, worked out once per size, in JavaScript.
  var screenContext = screen.getContext('2d', { alpha: false });
  var pictureWatchers = [];  // the page's modules that follow the picture
  var pixels = new Uint8Array(640 * 350);
  var colors32 = new Uint32Array(16);  // ImageData's R, G, B, A order: little-endian 0xAABBGGRR
  var pictureShown = false;
  var plan = null;  // the taps and buffers for the current size

  // The whole number just above the target, unless the one below leaves at
  // most a fifth to stretch.
  function prescaleFactor(target, sourceSize) {
    var above = Math.max(1, Math.ceil(target / sourceSize));
    if (above > 1 && 5 * target <= 6 * (above - 1) * sourceSize) return above - 1;
    return above;
  }

  // For each device pixel along one axis: game pixels a and b, and the
  // weight of b out of 256.
  function sharpTaps(outSize, sourceSize) {
    var factor = prescaleFactor(outSize, sourceSize);
    var texels = sourceSize * factor;
    var taps = { a: new Int32Array(outSize), b: new Int32Array(outSize), w: new Int32Array(outSize) };
    for (var o = 0; o < outSize; o++) {
      var t = (o + 0.5) * texels / outSize - 0.5;
      var k = Math.floor(t);
      var weight = Math.round((t - k) * 256);
      var a = Math.floor(Math.min(Math.max(k, 0), texels - 1) / factor);
      var b = Math.floor(Math.min(Math.max(k + 1, 0), texels - 1) / factor);
      if (weight >= 256) a = b;
      if (a === b || weight <= 0) { b = a; weight = 0; }
      taps.a[o] = a;
      taps.b[o] = b;
      taps.w[o] = weight;
    }
    return taps;
  }

  function blend(x, y, w) {
    if (w === 0 || x === y) return x;
    var v = 256 - w;
    var r = ((x & 0xFF) * v + (y & 0xFF) * w + 128) >> 8;
    var g = (((x >>> 8) & 0xFF) * v + ((y >>> 8) & 0xFF) * w + 128) >> 8;
    var b = (((x >>> 16) & 0xFF) * v + ((y >>> 16) & 0xFF) * w + 128) >> 8;
    return (0xFF000000 | (b << 16) | (g << 8) | r) >>> 0;
  }

  // The same sharp picture drawn by the browser's canvas (on the GPU where
  // there is one): the game's picture blown up by whole numbers without
  // smoothing, then smoothly scaled into the box. Only the rows that changed
  // are blown up again; the last step is the GPU's.
  var source = document.createElement('canvas');
  source.width = 640;
  source.height = 350;
  var sourceContext = source.getContext('2d', { alpha: false });
  var blown = document.createElement('canvas');
  var blownContext = blown.getContext('2d', { alpha: false });
  var canvasScaler = !!(sourceContext && blownContext && 'imageSmoothingEnabled' in screenContext);
  var sourceImage = canvasScaler ? sourceContext.createImageData(640, 350) : null;
  var source32 = canvasScaler ? new Uint32Array(sourceImage.data.buffer) : null;

  function drawScaledByCanvas(first, last) {
    var w = screen.width, h = screen.height;
    var fx = prescaleFactor(w, 640), fy = prescaleFactor(h, 350);
    if (blown.width !== 640 * fx || blown.height !== 350 * fy) {
      blown.width = 640 * fx;
      blown.height = 350 * fy;
      first = 0;
      last = 349;
    }
    if (first === undefined) { first = 0; last = 349; }
    for (var i = first * 640, end = (last + 1) * 640; i < end; i++) source32[i] = colors32[pixels[i]];
    var rows = last - first + 1;
    sourceContext.putImageData(sourceImage, 0, 0, 0, first, 640, rows);
    blownContext.imageSmoothingEnabled = false;
    blownContext.drawImage(source, 0, first, 640, rows, 0, first * fy, 640 * fx, rows * fy);
    screenContext.imageSmoothingEnabled = true;
    screenContext.imageSmoothingQuality = 'low';  // plain bilinear, as the window's sharp scale
    screenContext.drawImage(blown, 0, 0, w, h);
  }

  // Rescales the game rows first..last (all of them after a change of size
  // or colours) and puts the device rows that read them on the screen.
  function drawScaled(first, last) {
    if (!pictureShown) return;
    if (canvasScaler) return drawScaledByCanvas(first, last);
    var w = screen.width, h = screen.height;
    if (!plan || plan.w !== w || plan.h !== h) {
      var image = screenContext.createImageData(w, h);
      plan = { w: w, h: h, columns: sharpTaps(w, 640), rows: sharpTaps(h, 350), image: image,
               out: new Uint32Array(image.data.buffer), across: new Uint32Array(350 * w) };
      first = 0;
      last = 349;
    }
    if (first === undefined) { first = 0; last = 349; }
    var columns = plan.columns, rows = plan.rows, across = plan.across, out = plan.out;
    // Each game row scaled across, then each device row a blend of two of those.
    for (var y = first; y <= last; y++) {
      var row = y * 640, at = y * w;
      for (var o = 0; o < w; o++) {
        across[at + o] = blend(colors32[pixels[row + columns.a[o]]], colors32[pixels[row + columns.b[o]]], columns.w[o]);
      }
    }
    var top = -1, bottom = -1;
    for (var r = 0; r < h; r++) {
      if (rows.b[r] < first || rows.a[r] > last) continue;
      if (top < 0) top = r;
      bottom = r;
      var upper = rows.a[r] * w, lower = rows.b[r] * w, weight = rows.w[r], to = r * w;
      if (weight === 0) {
        out.set(across.subarray(upper, upper + w), to);
      } else {
        for (var c = 0; c < w; c++) out[to + c] = blend(across[upper + c], across[lower + c], weight);
      }
    }
    if (top >= 0) screenContext.putImageData(plan.image, 0, 0, 0, top, w, bottom - top + 1);
  }

  page.showPicture = function (attributes, colors) {
    var colorsChanged = !pictureShown;
    for (var a = 0; a < 16; a++) {
      var rgb = colors[a];
      var color = (0xFF000000 | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF)) >>> 0;
      if (colors32[a] !== color) colorsChanged = true;
      colors32[a] = color;
    }
    // Only the rows that changed are scaled again: a ticking timer costs a
    // sliver of the picture, not all of it.
    var first = 350, last = -1;
    for (var y = 0; y < 350; y++) {
      var from = y * 640, to = from + 640;
      for (var i = from; i < to; i++) {
        if (pixels[i] !== attributes[i]) {
          if (first > y) first = y;
          last = y;
          break;
        }
      }
    }
    pixels.set(attributes);
    followSymbols();
    pictureWatchers.forEach(function (watcher) { watcher(); });
    if (!pictureShown) {
      performance.mark('zorbelkan-first-frame');
      if (loading) loading.hidden = true;
    }
    pictureShown = true;
    if (colorsChanged) drawScaled(0, 349);
    else if (last >= 0) drawScaled(first, last);
  };

  // The box: the largest 4:3 rectangle above the line (on a touch screen,
  // in the room the buttons leave), in whole device pixels, centred by the
  // stage. Only a change of size redraws; any change of the page's layout
  // (a note under the picture, the buttons shown) refits.
  var pictureRoom = document.getElementById('picture');
  function fitScreen() {
    var ratio = window.devicePixelRatio || 1;
    var touchLayout = document.body.classList.contains('touch');
    var roomW = (touchLayout ? pictureRoom.clientWidth : stage.clientWidth) * ratio;
    var roomH = (touchLayout ? pictureRoom.clientHeight : stage.clientHeight - line.offsetHeight) * ratio;
    var w = Math.max(4, Math.floor(Math.min(roomW, roomH * 4 / 3)));
    var h = Math.max(3, Math.round(w * 3 / 4));
    screen.style.width = (w / ratio) + 'px';
    screen.style.height = (h / ratio) + 'px';
    if (screen.width !== w || screen.height !== h) {
      screen.width = w;
      screen.height = h;
      drawScaled();
    }
  }
  var layoutWatch = new ResizeObserver(fitScreen);
  [stage, line, pictureRoom].forEach(function (box) { layoutWatch.observe(box); });
  page.fitScreen = fitScreen;
  window.addEventListener('resize', fitScreen);
  fitScreen();

  // ---- Sound: browsers let a page start its audio only from the player's
  // key or click; tones asked for before then are dropped.
  var audio = null;
  var nextToneStart = 0;
  function startSound() {
    try {
      if (!audio) audio = new AudioContext({ latencyHint: 'interactive' });
      if (audio.state === 'suspended' && !resting) {
        audio.resume().catch(function () {});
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
    if (audio.state === 'suspended' && resting) {
      resting = false;
      audio.resume().catch(function () {});
    } else if (audio.state !== 'running') {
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

  // ---- The game's folder: IndexedDB mounted on it and read before the
  // game starts, then a fresh "zobl.fnt" from the site put into it. Without
  // IndexedDB (some private windows) the folder lives in memory only.
  var kNotKept = 'This browser does not store files for this page: the scores will not be kept.';
  function readStoredFolder() {
    return new Promise(function (resolve) {
      var available = false;
      try { available = typeof indexedDB !== 'undefined' && indexedDB !== null; } catch (error) { available = false; }
      if (!available) return resolve(false);
      try { FS.mount(IDBFS, {}, folder); } catch (error) { return resolve(false); }
      skipUnreadableRecords().then(function () {
        FS.syncfs(true, function (error) { resolve(!error); });
      });
    });
  }

  // A record of the stored folder that is no file or folder the page can
  // read (one with no contents, say) would stop the whole folder from being
  // read: it is taken out first. "Zobl.dat" stays, empty, and the game reads
  // it as it reads any damaged table.
  var kStoredFiles = 'FILE_DATA', kStoredVersion = 21;  // as the file system's IDBFS names and numbers them
  function readableRecord(record) {
    if (!record || typeof record !== 'object' || typeof record.mode !== 'number') return false;
    if (!(record.timestamp instanceof Date) || isNaN(record.timestamp.getTime())) return false;
    if (FS.isDir(record.mode)) return true;
    return FS.isFile(record.mode) && ArrayBuffer.isView(record.contents);
  }
  function skipUnreadableRecords() {
    return new Promise(function (resolve) {
      var request;
      try { request = indexedDB.open(folder, kStoredVersion); } catch (error) { return resolve(); }
      // Nothing stored yet: the file system makes its store itself.
      request.onupgradeneeded = function () { request.transaction.abort(); };
      request.onerror = function (event) { event.preventDefault(); resolve(); };
      request.onsuccess = function () {
        var db = request.result;
        if (!db.objectStoreNames.contains(kStoredFiles)) { db.close(); return resolve(); }
        var transaction = db.transaction([kStoredFiles], 'readwrite');
        transaction.oncomplete = transaction.onabort = transaction.onerror = function () { db.close(); resolve(); };
        transaction.objectStore(kStoredFiles).openCursor().onsuccess = function (event) {
          var cursor = event.target.result;
          if (!cursor) return;
          if (!readableRecord(cursor.value)) {
            var path = String(cursor.key);
            console.warn('Zorbelkan II: a stored record that cannot be read is skipped: ' + path);
            if (path === folder + '/Zobl.dat') {
              cursor.update({ timestamp: new Date(0), mode: 33206, contents: new Uint8Array(0) });
            } else {
              cursor.delete();
            }
          }
          cursor.continue();
        };
      };
    });
  }

  // The folder as another tab of the site may have stored it meanwhile.
  page.readFolder = function () {
    return new Promise(function (resolve) {
      FS.syncfs(true, function (error) {
        if (error) console.warn('Zorbelkan II: the stored scores could not be read: ' + error);
        resolve();
      });
    });
  };

  // Stores the folder; true once the browser has it. A store the browser
  // aborts (its storage full: QuotaExceededError) ends the wait as a failure
  // too, though the file system never hears of it.
  var storeEnded = null;
  function watchAborts() {
    var db = IDBFS.dbs[folder];
    if (!db || db.zorbelkanWatched) return;
    db.zorbelkanWatched = true;
    var transaction = db.transaction;
    db.transaction = function () {
      var made = transaction.apply(db, arguments);
      made.addEventListener('abort', function () {
        if (storeEnded) storeEnded(made.error || new Error('the browser aborted the store'));
      });
      return made;
    };
  }
  page.storeFolder = function () {
    return new Promise(function (resolve) {
      var ended = false;
      storeEnded = function (error) {
        if (ended) return;
        ended = true;
        storeEnded = null;
        if (error) {
          console.warn('Zorbelkan II: the scores could not be stored: ' + error);
          say('The browser refused to store the scores (its storage may be full).');
        }
        resolve(!error);
      };
      watchAborts();
      FS.syncfs(false, function (error) { if (storeEnded) storeEnded(error); });
      watchAborts();  // the first store opens the database
    });
  };

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(folder);
    addRunDependency('zorbelkan-folder');
    var font = fetch('zobl.fnt').then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    });
    readStoredFolder().then(function (kept) {
      page.keepsScores = kept;
      if (!kept) say(kNotKept);
      // A missing font file is the game's to report, as on the desktop.
      return font.then(function (bytes) {
        FS.writeFile(folder + '/zobl.fnt', new Uint8Array(bytes));
      }, function (error) {
        console.warn('Zorbelkan II: zobl.fnt could not be fetched: ' + error.message);
      });
    }).then(function () {
      removeRunDependency('zorbelkan-folder');
    });
  });

  // ---- The end of the program: the page stays, has the browser's keys
  // back, and offers a new game with its button. The button takes the focus
  // only after the key that ended the game, so that key plays no new one.
  page.gameEnded = function (fault) {
    say(fault ? 'The game stopped on a fault.' : 'The game has ended.');
    var again = document.getElementById('again');
    again.hidden = false;
    again.addEventListener('click', function () { window.location.reload(); });
    setTimeout(function () { again.focus(); }, 0);
    fitScreen();
  };

  // ---- The seed in use, and a link to the same game.
  page.say = say;
  page.showSeed = function (seed, date) {
    var link = window.location.origin + window.location.pathname + '?seed=' + seed + (date ? '&date=' + date : '');
    var shown = document.getElementById('seed');
    shown.textContent = 'Seed ' + seed;
    shown.hidden = false;
    var copy = document.getElementById('copyLink');
    copy.hidden = false;
    copy.addEventListener('mousedown', function (event) { event.preventDefault(); });
    copy.addEventListener('click', function () {
      copy.blur();
      var copied = navigator.clipboard ? navigator.clipboard.writeText(link) : Promise.reject(new Error('no clipboard'));
      copied.then(function () { copy.textContent = 'Link copied'; }, function () {
        window.prompt('The link to this game:', link);
      });
    });
    page.link = link;
  };

  // ---- For tests and shared games: the screen's 224,000 attributes (row by
  // row, as the sim's PGM shot holds them) and the sim's state JSON text;
  // null while the game is still loading.
  var running = false;
  Module['onRuntimeInitialized'] = function () { running = true; };
  window.zorbelkan = {
    screen: function () {
      if (!running) return null;
      var at = _zorbelkan_screen();
      return HEAPU8.slice(at, at + 640 * 350);
    },
    state: function () {
      return running ? UTF8ToString(_zorbelkan_state()) : null;
    },
    // A key as the PC gives it: a character (extended false) or an extended key's scan code.
    press: function (extended, code) {
      if (running) _zorbelkan_pad_key(extended ? 1 : 0, code);
    },
    typingName: function () {
      return running && _zorbelkan_typing_name() !== 0;
    },
    // The address of this game, seed and date, for sharing.
    link: function () { return page.link || null; },
    // Called after each change of the picture the game shows.
    watchPicture: function (watcher) { pictureWatchers.push(watcher); },
    refit: function () { fitScreen(); },
  };

  return page;
})();
