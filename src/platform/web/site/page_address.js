// The address's options handed to the game: ?seed=N&date=MM-DD-YYYY, checked
// by the game itself.

(function (page) {
  'use strict';
  var params = new URLSearchParams(window.location.search);
  var args = page.args;
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  if (params.has('date')) args.push('--date', params.get('date'));
  Module['arguments'] = args;
})(zorbelkanPage);
