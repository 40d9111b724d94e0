// The game's folder, and Zobl.dat in it, kept in IndexedDB.

(function (page) {
  'use strict';
  var folder = '/zorbelkan';  // the game's folder, as web_backend.h names it
  // IndexedDB mounted on it and read before the
  // game starts, then a fresh "zobl.fnt" from the site put into it. Without
  // IndexedDB (some private windows) the folder lives in memory only.
  var kNotKept = 'This browser does not store files for this page: the scores will not be kept.';
  function readStoredFolder() {
    return new Promise(function (resolve) {
      var available = false;
      try { available = typeof indexedDB !== 'undefined' && indexedDB !== null; } catch (error) { available = false; }
      if (!available) return resolve(false);
      try { FS.mount(IDBFS, {}, folder); } catch (error) { return resolve(false); }
      skipUnreadableRecords().then(function () {
        FS.syncfs(true, function (error) { resolve(!error); });
      });
    });
  }

  // A record of the stored folder that is no file or folder the page can
  // read (one with no contents, say) would stop the whole folder from being
  // read: it is taken out first. "Zobl.dat" stays, empty, and the game reads
  // it as it reads any damaged table.
  var kStoredFiles = 'FILE_DATA', kStoredVersion = 21;  // as the file system's IDBFS names and numbers them
  function readableRecord(record) {
    if (!record || typeof record !== 'object' || typeof record.mode !== 'number') return false;
    if (!(record.timestamp instanceof Date) || isNaN(record.timestamp.getTime())) return false;
    if (FS.isDir(record.mode)) return true;
    return FS.isFile(record.mode) && ArrayBuffer.isView(record.contents);
  }
  function skipUnreadableRecords() {
    return new Promise(function (resolve) {
      var request;
      try { request = indexedDB.open(folder, kStoredVersion); } catch (error) { return resolve(); }
      // Nothing stored yet: the file system makes its store itself.
      request.onupgradeneeded = function () { request.transaction.abort(); };
      request.onerror = function (event) { event.preventDefault(); resolve(); };
      request.onsuccess = function () {
        var db = request.result;
        if (!db.objectStoreNames.contains(kStoredFiles)) { db.close(); return resolve(); }
        var transaction = db.transaction([kStoredFiles], 'readwrite');
        transaction.oncomplete = transaction.onabort = transaction.onerror = function () { db.close(); resolve(); };
        transaction.objectStore(kStoredFiles).openCursor().onsuccess = function (event) {
          var cursor = event.target.result;
          if (!cursor) return;
          if (!readableRecord(cursor.value)) {
            var path = String(cursor.key);
            console.warn('Zorbelkan II: a stored record that cannot be read is skipped: ' + path);
            if (path === folder + '/Zobl.dat') {
              cursor.update({ timestamp: new Date(0), mode: 33206, contents: new Uint8Array(0) });
            } else {
              cursor.delete();
            }
          }
          cursor.continue();
        };
      };
    });
  }

  // The folder as another tab of the site may have stored it meanwhile.
  page.readFolder = function () {
    return new Promise(function (resolve) {
      FS.syncfs(true, function (error) {
        if (error) console.warn('Zorbelkan II: the stored scores could not be read: ' + error);
        resolve();
      });
    });
  };

  // Stores the folder; true once the browser has it. A store the browser
  // aborts (its storage full: QuotaExceededError) ends the wait as a failure
  // too, though the file system never hears of it.
  var storeEnded = null;
  function watchAborts() {
    var db = IDBFS.dbs[folder];
    if (!db || db.zorbelkanWatched) return;
    db.zorbelkanWatched = true;
    var transaction = db.transaction;
    db.transaction = function () {
      var made = transaction.apply(db, arguments);
      made.addEventListener('abort', function () {
        if (storeEnded) storeEnded(made.error || new Error('the browser aborted the store'));
      });
      return made;
    };
  }
  page.storeFolder = function () {
    return new Promise(function (resolve) {
      var ended = false;
      storeEnded = function (error) {
        if (ended) return;
        ended = true;
        storeEnded = null;
        if (error) {
          console.warn('Zorbelkan II: the scores could not be stored: ' + error);
          page.say('The browser refused to store the scores (its storage may be full).');
        }
        resolve(!error);
      };
      watchAborts();
      FS.syncfs(false, function (error) { if (storeEnded) storeEnded(error); });
      watchAborts();  // the first store opens the database
    });
  };

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(folder);
    addRunDependency('zorbelkan-folder');
    var font = fetch('zobl.fnt').then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.arrayBuffer();
    });
    readStoredFolder().then(function (kept) {
      page.keepsScores = kept;
      if (!kept) page.say(kNotKept);
      // A missing font file is the game's to report, as on the desktop.
      return font.then(function (bytes) {
        FS.writeFile(folder + '/zobl.fnt', new Uint8Array(bytes));
      }, function (error) {
        console.warn('Zorbelkan II: zobl.fnt could not be fetched: ' + error.message);
      });
    }).then(function () {
      removeRunDependency('zorbelkan-folder');
    });
  });
})(zorbelkanPage);
