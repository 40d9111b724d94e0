// The seed in use, and "Copy link" for the same game.

(function (page) {
  'use strict';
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
})(zorbelkanPage);
