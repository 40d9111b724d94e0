// The page around the game, in small modules run inside the game's script
// before the game starts (the build joins them in a fixed order): this one
// holds what they share, zorbelkanPage, which the game's own calls reach.

var zorbelkanPage = (function () {
  'use strict';
  var page = {
    wake: null,           // ends the game's sleep, while it sleeps until an event
    keepsScores: false,   // whether the browser stores the game's folder
    running: false,       // whether the game's runtime is up (its exports callable)
    args: [],             // the game's command line, from the address and the page's choices
  };
  Module['onRuntimeInitialized'] = function () { page.running = true; };

  // The note under the picture: each text once, in the order said.
  var note = document.getElementById('note');
  var notes = [];
  page.say = function (text) {
    if (notes.indexOf(text) >= 0) return;
    notes.push(text);
    note.textContent = notes.join(' ');
    note.hidden = false;
  };

  // What can wait until the game's first frame is on the screen: work done
  // before it holds the picture up (the page's text, for one, makes the
  // browser look up and load its fonts). It runs a frame after the first
  // one, or at once when the game could not start and no frame will come.
  var afterFirst = [], waitEnding = false;
  page.afterFirstFrame = function (work) {
    if (afterFirst) afterFirst.push(work);
    else setTimeout(work, 0);
  };
  page.endFirstFrameWait = function () {
    if (waitEnding) return;
    waitEnding = true;
    requestAnimationFrame(function () {
      setTimeout(function () {
        var waiting = afterFirst;
        afterFirst = null;
        waiting.forEach(function (work) { work(); });
      }, 0);
    });
  };

  return page;
})();
