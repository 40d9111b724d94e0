// The seed in use, and "Copy link" for the same game. A watched replay is a
// recorded game, not this seed's: the line stays hidden while it plays, and
// when the watching ends it comes back where the address names the seed (the
// game "Play a game" starts then); a seed the page took from the clock
// belongs to no game that is shown.

(function (page) {
  'use strict';
  var shown = document.getElementById('seed');
  var copy = document.getElementById('copyLink');
  var link = null;
  var seedOfAddress = false;

  copy.addEventListener('mousedown', function (event) { event.preventDefault(); });
  copy.addEventListener('click', function () {
    copy.blur();
    var copied = navigator.clipboard ? navigator.clipboard.writeText(link) : Promise.reject(new Error('no clipboard'));
    copied.then(function () { copy.textContent = 'Link copied'; }, function () {
      window.prompt('The link to this game:', link);
    });
  });

  function showLine(on) {
    shown.hidden = !on;
    copy.hidden = !on;
    page.link = on ? link : null;
  }

  page.showSeed = function (seed, date, fromAddress) {
    link = window.location.origin + window.location.pathname + '?seed=' + seed + (date ? '&date=' + date : '');
    seedOfAddress = fromAddress;
    shown.textContent = 'Seed ' + seed;
    showLine(!page.linkedReplay);
  };

  page.showSeedAfterReplay = function () { showLine(link !== null && seedOfAddress); };
})(zorbelkanPage);
