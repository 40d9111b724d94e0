// While a replay plays: its name, score and speed in the page's title and
// under the picture, and buttons for what the keys do (Space pause, Right or
// + faster, Left or - slower, Esc end). When the watching ends, the address
// loses its replay, so that "Play a game" starts one, and the seed's line is
// back where the address names that game's seed.

(function (page) {
  'use strict';
  var bar = document.getElementById('replayBar');
  var title = document.getElementById('replayTitle');
  var pause = bar.querySelector('[data-steer="0"]');
  var pageTitle = document.title;

  Array.prototype.forEach.call(bar.querySelectorAll('button[data-steer]'), function (button) {
    // The game keeps the keyboard's focus.
    button.addEventListener('mousedown', function (event) { event.preventDefault(); });
    button.addEventListener('click', function () {
      button.blur();
      if (page.running) _zorbelkan_steer_replay(Number(button.dataset.steer));
    });
  });

  page.showReplayTitle = function (text, paused, ended) {
    document.title = text;
    title.textContent = text;
    page.replayTitle = text;
    pause.textContent = paused ? 'Resume' : 'Pause';
    pause.disabled = ended;
    if (bar.hidden) {
      bar.hidden = false;
      document.body.classList.add('watching');  // a touch screen's game buttons make room
      page.fitScreen();
    }
  };

  var gameEnded = page.gameEnded;
  page.gameEnded = function (fault) {
    if (!page.linkedReplay) return gameEnded(fault);
    bar.hidden = true;
    document.body.classList.remove('watching');
    document.title = pageTitle;
    window.history.replaceState(null, '', window.location.pathname + window.location.search);
    page.showSeedAfterReplay();
    page.say(fault ? 'The replay stopped on a fault.' : 'The replay has ended.');
    var again = document.getElementById('again');
    again.textContent = 'Play a game';
    again.hidden = false;
    again.addEventListener('click', function () { window.location.reload(); });
    setTimeout(function () { again.focus(); }, 0);
    page.fitScreen();
  };
})(zorbelkanPage);
