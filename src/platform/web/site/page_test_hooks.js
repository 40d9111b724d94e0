// window.zorbelkan: the game as tests and the page's other modules see it.

(function (page) {
  'use strict';
  // For tests and shared games: the screen's 224,000 attributes (row by
  // row, as the sim's PGM shot holds them) and the sim's state JSON text;
  // null while the game is still loading.
  window.zorbelkan = {
    screen: function () {
      if (!page.running) return null;
      var at = _zorbelkan_screen();
      return HEAPU8.slice(at, at + 640 * 350);
    },
    // Watching a replay: the screen its last key was taken on, once taken (else null).
    lastKeyScreen: function () {
      var at = page.running ? _zorbelkan_last_key_screen() : 0;
      return at ? HEAPU8.slice(at, at + 640 * 350) : null;
    },
    // Watching a replay: its title ("Replay: ANN, 75 points, 4x"), or null.
    replayTitle: function () { return page.replayTitle || null; },
    // The link Share made last.
    sharedLink: function () { return page.sharedLink || null; },
    state: function () {
      return page.running ? UTF8ToString(_zorbelkan_state()) : null;
    },
    // A key as the PC gives it: a character (extended false) or an extended key's scan code.
    press: function (extended, code) {
      if (page.running) _zorbelkan_pad_key(extended ? 1 : 0, code);
    },
    typingName: function () {
      return page.running && _zorbelkan_typing_name() !== 0;
    },
    // The address of this game, seed and date, for sharing.
    link: function () { return page.link || null; },
    // Called after each change of the picture the game shows.
    watchPicture: function (watcher) { page.watchPicture(watcher); },
    refit: function () { page.fitScreen(); },
  };
})(zorbelkanPage);
