// Loading: a line in the picture's place until the first frame, with the
// bytes of the WebAssembly fetched so far. Opened as a file the page cannot
// fetch it, and says how to serve it instead.

(function (page) {
  'use strict';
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
})(zorbelkanPage);
