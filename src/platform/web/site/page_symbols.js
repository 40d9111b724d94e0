// The colour-blind symbols: the box under the picture, remembered in the
// browser's local storage; F9 in the game ticks it too.

(function (page, early) {
  'use strict';
  var kSymbolsKey = 'zorbelkan-symbols';  // as the page's first lines read it (early.symbols)
  function storeSymbols(on) {
    try { window.localStorage.setItem(kSymbolsKey, on ? '1' : '0'); } catch (error) { /* not kept */ }
  }
  if (early.symbols) page.args.push('--symbols');

  // The box keeps no focus either, or Space would tick it instead of playing.
  var symbolsBox = document.getElementById('symbols');
  symbolsBox.checked = early.symbols;
  document.getElementById('symbolsLabel').addEventListener('mousedown', function (event) { event.preventDefault(); });
  symbolsBox.addEventListener('change', function () {
    symbolsBox.blur();
    storeSymbols(symbolsBox.checked);
    if (page.running) _zorbelkan_set_symbols(symbolsBox.checked ? 1 : 0);
  });
  // F9 pressed in the game: the box follows, and the choice is kept. Looked
  // at when the picture changes and just after a key, never on a timer.
  function followSymbols() {
    if (!page.running) return;
    var on = _zorbelkan_symbols() !== 0;
    if (on === symbolsBox.checked) return;
    symbolsBox.checked = on;
    storeSymbols(on);
  }
  window.addEventListener('keyup', function () { setTimeout(followSymbols, 50); });
  page.followSymbols = followSymbols;
})(zorbelkanPage, zorbelkanEarly);
