// Full screen: the button, Alt+Enter and F11 (from the game's keys).

(function (page) {
  'use strict';
  var stage = document.getElementById('stage');
  page.toggleFullScreen = function () {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(function () {});
    }
  };
  var fullButton = document.getElementById('full');
  // A click must not leave the focus on the button, where Enter or Space
  // would press it again instead of reaching the game.
  fullButton.addEventListener('mousedown', function (event) { event.preventDefault(); });
  fullButton.addEventListener('click', function () { fullButton.blur(); page.toggleFullScreen(); });
})(zorbelkanPage);
