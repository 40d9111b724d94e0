// Loading: a line in the picture's place until the first frame, with the
// bytes of the WebAssembly fetched so far. Opened as a file the page cannot
// fetch it, and says how to serve it instead.

(function (page, early) {
  'use strict';
  var loading = document.getElementById('loading');
  function showLoading(text) {
    if (loading) loading.textContent = text;
  }
  if (window.location.protocol === 'file:') {
    showLoading('This page must be served over HTTP, not opened as a file: run ' +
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
      if (window.location.protocol !== 'file:') showLoading('The game could not be loaded: ' + error.message);
      console.error('Zorbelkan II: the game could not be loaded: ' + error.message);
    });
    return {};
  };
})(zorbelkanPage, zorbelkanEarly);
