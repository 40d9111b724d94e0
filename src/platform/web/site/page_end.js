// The end of the program: the page stays, has the browser's keys back, and
// offers a new game.

(function (page) {
  'use strict';
  // The new game's button takes the focus only after the key that ended
  // the game, so that key plays no new one. A game that ends before its
  // first frame (its font missing) still shows the line with the note.
  page.gameEnded = function (fault) {
    page.say(fault ? 'The game stopped on a fault.' : 'The game has ended.');
    var again = document.getElementById('again');
    again.hidden = false;
    again.addEventListener('click', function () { window.location.reload(); });
    page.endFirstFrameWait();
    page.afterFirstFrame(function () { again.focus(); });
    page.fitScreen();
  };
})(zorbelkanPage);
