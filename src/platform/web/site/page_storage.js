// The game's folder, and Zobl.dat in it, kept in IndexedDB.

(function (page, early) {
  'use strict';
  var folder = '/zorbelkan';  // the game's folder, as web_backend.h names it
  // IndexedDB mounted on it and read before the game starts, then a fresh
  // "zobl.fnt" from the site put into it. Without IndexedDB (some private
  // windows) the folder lives in memory only. The page's first lines have
  // asked for the database already (early.database), so it is open by the
  // time the game's code is ready; a database the browser is only making
  // holds nothing, and the game starts without waiting for it.
  var kNotKept = 'This browser does not store files for this page: the scores will not be kept.';
  // The database, once the browser has it, in the file system's own cache of
  // open ones; every read and store of the folder waits for it.
  var databaseReady = (early.database || Promise.resolve(null)).then(function (db) {
    if (db) IDBFS.dbs[folder] = db;
    return db;
  });
  function readStoredFolder() {
    if (!early.made) return Promise.resolve(false);
    return early.made.then(function (made) {
      if (made) {
        FS.mount(IDBFS, {}, folder);
        return true;
      }
      return databaseReady.then(function (db) {
        if (!db) return false;
        try { FS.mount(IDBFS, {}, folder); } catch (error) { return false; }
        return skipUnreadableRecords(db).then(function () {
          return new Promise(function (resolve) {
            FS.syncfs(true, function (error) { resolve(!error); });
          });
        });
      });
    });
  }

  // A record of the stored folder that is no file or folder the page can
  // read (one with no contents, say) would stop the whole folder from being
  // read: it is taken out first. "Zobl.dat" stays, empty, and the game reads
  // it as it reads any damaged table.
  var kStoredFiles = 'FILE_DATA';  // as the file system's IDBFS names its store
  function readableRecord(record) {
    if (!record || typeof record !== 'object' || typeof record.mode !== 'number') return false;
    if (!(record.timestamp instanceof Date) || isNaN(record.timestamp.getTime())) return false;
    if (FS.isDir(record.mode)) return true;
    return FS.isFile(record.mode) && ArrayBuffer.isView(record.contents);
  }
  function skipUnreadableRecords(db) {
    return new Promise(function (resolve) {
      var transaction;
      try { transaction = db.transaction([kStoredFiles], 'readwrite'); } catch (error) { return resolve(); }
      transaction.oncomplete = transaction.onabort = transaction.onerror = function () { resolve(); };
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
    });
  }

  // The folder as another tab of the site may have stored it meanwhile.
  page.readFolder = function () {
    return databaseReady.then(function () {
      return new Promise(function (resolve) {
        FS.syncfs(true, function (error) {
          if (error) console.warn('Zorbelkan II: the stored scores could not be read: ' + error);
          resolve();
        });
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
      databaseReady.then(function () {
        watchAborts();
        FS.syncfs(false, function (error) { if (storeEnded) storeEnded(error); });
      });
    });
  };

  // Once the game's code is an instance (the file system writes through its
  // memory): the game starts once the folder is read and the font is in it.
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(folder);
    addRunDependency('zorbelkan-folder');
    readStoredFolder().then(function (kept) {
      page.keepsScores = kept;
      if (!kept) page.say(kNotKept);
      // A missing font file is the game's to report, as on the desktop.
      return (early.font || Promise.reject(new Error('not served over HTTP'))).then(function (bytes) {
        FS.writeFile(folder + '/zobl.fnt', new Uint8Array(bytes));
      }, function (error) {
        console.warn('Zorbelkan II: zobl.fnt could not be fetched: ' + error.message);
      });
    }).then(function () {
      removeRunDependency('zorbelkan-folder');
    });
  });
})(zorbelkanPage, zorbelkanEarly);
