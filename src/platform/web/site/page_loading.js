// Loading: a line in the picture's place until the first frame, with the
// bytes of the WebAssembly fetched so far, shown only when the start is slow
// (a quick one draws the game before the line would show, and never pays
// for laying out its text). Opened as a file the page cannot fetch the game,
// and says at once how to serve it instead.

(function (page, early) {
  'use strict';
  var kShownAfterMs = 250;
  var loading = document.getElementById('loading');
  function showLoading(text) {
    if (loading) loading.textContent = text;
  }
  var showSoon = setTimeout(function () { loading.hidden = false; }, Math.max(0, kShownAfterMs - performance.now()));
  // The game will not start: the reason shows now, and so does the line
  // under the picture, which waited for a frame that will not come.
  function cannotStart(text) {
    showLoading(text);
    clearTimeout(showSoon);
    loading.hidden = false;
    page.endFirstFrameWait();
  }
  page.loadingDone = function () {
    clearTimeout(showSoon);
    loading.hidden = true;
  };
  if (window.location.protocol === 'file:') {
    cannotStart('This page must be served over HTTP, not opened as a file: run ' +
      '"python3 -m http.server 8000 -d build-web/site" and open http://127.0.0.1:8000/');
  }
  function showBytes(got) { showLoading('Loading Zorbelkan II\u2026 ' + Math.round(got / 1024) + ' KB'); }
  if (early.got > 0) showBytes(early.got);
  early.onBytes = showBytes;
  // The code the page's first lines began to fetch and compile, made an
  // instance of with the runtime's imports.
  Module['instantiateWasm'] = function (imports, receiveInstance) {
    (early.code || Promise.reject(new Error('not served over HTTP'))).then(function (code) {
      early.onBytes = null;
      return WebAssembly.instantiate(code, imports).then(function (instance) { return { instance: instance, code: code }; });
    }).then(function (made) {
      showLoading('Starting\u2026');
      receiveInstance(made.instance, made.code);
    }, function (error) {
      if (window.location.protocol !== 'file:') cannotStart('The game could not be loaded: ' + error.message);
      console.error('Zorbelkan II: the game could not be loaded: ' + error.message);
    });
    return {};
  };
})(zorbelkanPage, zorbelkanEarly);
