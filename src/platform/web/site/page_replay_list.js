// The "Replays" list under the picture: the top ten's replays and the last
// game's, as the game keeps them in the stored folder, each with Watch (the
// page plays it from its link) and Share (the link copied).

(function (page) {
  'use strict';
  var folder = '/zorbelkan/';  // the game's folder, as web_backend.h names it
  var box = document.getElementById('replays');
  var summary = box.querySelector('summary');
  var list = document.getElementById('replayList');
  var kLevels = ['', 'Novice', 'Intermediate', 'Advanced'];

  summary.addEventListener('mousedown', function (event) { event.preventDefault(); });
  box.addEventListener('toggle', function () { page.fitScreen(); });

  // Each kept replay's link, made when the list is (packing takes a moment),
  // so that Share copies it within the player's click.
  var links = {};
  function makeLink(file, into) {
    var bytes;
    try { bytes = FS.readFile(folder + file); } catch (error) { return Promise.resolve(); }
    return page.replayLink(bytes).then(function (link) { into[file] = link; });
  }

  // The page starts afresh to play the replay: a game in play is left
  // unsaved (only a name entered saves) and its replay is not kept. The
  // page's own address (its seed and date) stays under the replay, so that
  // "Play a game" comes back to its game.
  function watch(file) {
    var link = links[file];
    if (!link) return;
    if (_zorbelkan_playing() && !window.confirm('Leave this game to watch the replay?')) return;
    window.history.pushState(null, '', window.location.pathname + window.location.search + link.slice(link.indexOf('#')));
    window.location.reload();
  }

  function share(file, button) {
    var link = links[file];
    if (!link) return;
    page.sharedLink = link;
    var copied = navigator.clipboard ? navigator.clipboard.writeText(link) : Promise.reject(new Error('no clipboard'));
    copied.then(function () { button.textContent = 'Copied'; }, function () {
      window.prompt('The link to this replay:', link);
    });
  }

  function button(text, file, act) {
    var made = document.createElement('button');
    made.type = 'button';
    made.tabIndex = -1;
    made.textContent = text;
    made.disabled = !file;
    if (!file) made.title = 'No replay is kept for this entry';
    made.addEventListener('mousedown', function (event) { event.preventDefault(); });
    made.addEventListener('click', function () { made.blur(); act(file, made); });
    return made;
  }

  function addRow(label, file) {
    var row = document.createElement('li');
    var name = document.createElement('span');
    name.textContent = label;
    row.appendChild(name);
    row.appendChild(button('Watch', file, watch));
    row.appendChild(button('Share', file, share));
    list.appendChild(row);
  }

  function showList() {
    if (!page.running) return;
    var kept = JSON.parse(UTF8ToString(_zorbelkan_replays()));
    var files = kept.entries.map(function (entry) { return entry.file; }).concat([kept.last]).filter(Boolean);
    var made = links = {};
    Promise.all(files.map(function (file) { return makeLink(file, made); })).then(function () {
      if (links === made) list.dataset.ready = 'true';
    });
    list.dataset.ready = 'false';
    list.textContent = '';
    kept.entries.forEach(function (entry) {
      addRow(entry.rank + '. ' + (entry.name || '(no name)') + ', ' + entry.score + ' points, ' +
        kLevels[entry.level] + ', round ' + entry.round, entry.file);
    });
    if (kept.last) addRow('Last game', kept.last);
    var count = list.querySelectorAll('button:not([disabled])').length / 2;
    summary.textContent = 'Replays (' + count + ')';
    var wasHidden = box.hidden;
    box.hidden = list.childElementCount === 0;
    if (wasHidden !== box.hidden) page.fitScreen();
  }

  // The game says when its kept replays change (at start and at each game's
  // end); another tab's show when the stored folder is read afresh.
  // The list waits for the game's first frame, as the line it is in does.
  page.replaysChanged = function () { page.afterFirstFrame(showList); };
  var readFolder = page.readFolder;
  page.readFolder = function () {
    return readFolder().then(function () { page.replaysChanged(); });
  };
})(zorbelkanPage);
