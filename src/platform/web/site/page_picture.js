// The picture: the game's frames shown sharply scaled into the largest 4:3
// box the tab has room for, refitted whenever the page's layout changes.

(function (page, early) {
  'use strict';
  var stage = document.getElementById('stage');
  var screen = document.getElementById('screen');
  var line = document.getElementById('line');
  // The picture, scaled as the window build scales it (sharp
  // bilinear): as if blown up by whole numbers with no smoothing, then
  // smoothly scaled the rest of the way into the box. Each game pixel stays
  // a crisp block; only a device pixel at its edge blends with the
  // neighbour. The browser's canvas does it (below); where it cannot, each
  // device column (and row) reads at most two neighbouring game columns
  // (rows) with a fixed weight, worked out once per size, in JavaScript.
  var screenContext = screen.getContext('2d', { alpha: false });
  var pictureWatchers = [];  // the page's modules that follow the picture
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
  // The game's picture in its colours (ImageData's R, G, B, A order:
  // little-endian 0xAABBGGRR), as the game last handed it over.
  var frame32 = canvasScaler ? new Uint32Array(sourceImage.data.buffer) : new Uint32Array(640 * 350);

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
        across[at + o] = blend(frame32[row + columns.a[o]], frame32[row + columns.b[o]], columns.w[o]);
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

  // The game's picture, its rows first..last changed (none when first >
  // last), the whole of it after a change of colours; the game has turned it
  // into colours already, so the page only copies and scales it.
  page.showPicture = function (picture, first, last) {
    var firstFrame = !pictureShown;
    pictureShown = true;
    if (first <= last) {
      frame32.set(picture.subarray(first * 640, (last + 1) * 640), first * 640);
      drawScaled(first, last);
    }
    if (firstFrame) {
      performance.mark('zorbelkan-first-frame');  // drawn, to be shown at the browser's next frame
      page.loadingDone();
      page.endFirstFrameWait();
    }
    // What follows the picture comes after it is drawn.
    page.followSymbols();
    pictureWatchers.forEach(function (watcher) { watcher(); });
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
  // The line under the picture is laid out once the first frame is on the
  // screen. The room it takes as the page starts (with what else waited for
  // that frame, the Replays list, in it too by the next task) is kept for the
  // next visit in a tab of this size, so that its picture need not be
  // refitted when the line shows; what the line gains later (a game's end,
  // a replay's buttons) is not the start's.
  function keepLineRoom() {
    var room = { size: early.tabSize(), px: line.offsetHeight };
    try { window.localStorage.setItem('zorbelkan-line-room', JSON.stringify(room)); } catch (error) { /* not kept: no matter */ }
  }
  page.afterFirstFrame(function () {
    line.classList.remove('later');
    fitScreen();
    setTimeout(keepLineRoom, 0);
  });
  var layoutWatch = new ResizeObserver(fitScreen);
  [stage, line, pictureRoom].forEach(function (box) { layoutWatch.observe(box); });
  page.fitScreen = fitScreen;
  window.addEventListener('resize', fitScreen);
  fitScreen();
  // No canvas draws before the game's first frame: a black picture drawn
  // beforehand, to have the canvases make their stores early, cost the
  // first frame more (some 7 ms) than it saved, the page's thread being
  // busy with it just when the game's code became ready.
  page.watchPicture = function (watcher) { pictureWatchers.push(watcher); };
})(zorbelkanPage, zorbelkanEarly);
