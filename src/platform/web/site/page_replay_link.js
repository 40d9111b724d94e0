// A replay in the page's address: "#replay=" and the replay file, packed
// with deflate (the browser's CompressionStream, "deflate-raw") and written
// in base64url (RFC 4648's URL alphabet, without padding); the file itself in
// base64url, unpacked, is read too. So a link plays the game in any browser
// with nothing sent to a server (a fragment never leaves the browser), and
// an 11-round game's link stays short (about a seventh of the file's base64).
// Read before the game starts; the game checks the file as every reader of
// replays does and says under the picture why one cannot be played. What
// cannot be a file at all is said here.

(function (page) {
  'use strict';
  var kMaxBytes = 1 << 20;  // the largest file a reader of replays takes
  var kFile = '/replay.zrp';  // in memory, beside the stored folder: never stored
  var kMark = [0x5A, 0x42, 0x52, 0x50];  // "ZBRP", a replay file's first bytes

  function toBase64Url(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // The bytes, or null for text that is not base64url.
  function fromBase64Url(text) {
    text = text.replace(/={1,2}$/, '');
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
    var padded = text.replace(/-/g, '+').replace(/_/g, '/');
    while (padded.length % 4) padded += '=';
    var binary;
    try { binary = atob(padded); } catch (error) { return null; }
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // Runs bytes through a CompressionStream or DecompressionStream; at most
  // limit bytes come out (then it stops: too large).
  function pass(stream, bytes, limit) {
    var writer = stream.writable.getWriter();
    writer.write(bytes).catch(function () {});
    writer.close().catch(function () {});
    var reader = stream.readable.getReader();
    var parts = [], size = 0;
    function next() {
      return reader.read().then(function (step) {
        if (step.done) {
          var out = new Uint8Array(size), at = 0;
          parts.forEach(function (part) { out.set(part, at); at += part.length; });
          return out;
        }
        parts.push(step.value);
        size += step.value.length;
        if (size > limit) {
          reader.cancel().catch(function () {});
          return null;
        }
        return next();
      });
    }
    return next();
  }

  function startsWithMark(bytes) {
    return bytes.length >= 4 && kMark.every(function (byte, i) { return bytes[i] === byte; });
  }

  // The link that plays these replay bytes (a promise).
  page.replayLink = function (bytes) {
    var base = window.location.origin + window.location.pathname + '#replay=';
    if (typeof CompressionStream === 'undefined') return Promise.resolve(base + toBase64Url(bytes));
    return pass(new CompressionStream('deflate-raw'), bytes, Infinity).then(function (packed) {
      return base + toBase64Url(packed);
    });
  };

  // The replay file in a link's text (a promise): its bytes, or a reason.
  function readLink(text) {
    try { text = decodeURIComponent(text); } catch (error) { return Promise.resolve({ why: 'it is not base64url text' }); }
    if (text.length > Math.ceil(kMaxBytes / 3) * 4) return Promise.resolve({ why: 'too large for a replay' });
    var bytes = fromBase64Url(text);
    if (bytes === null) return Promise.resolve({ why: 'it is not base64url text' });
    if (bytes.length === 0 || startsWithMark(bytes)) return Promise.resolve({ bytes: bytes });
    if (typeof DecompressionStream === 'undefined') return Promise.resolve({ why: 'this browser cannot unpack it' });
    return pass(new DecompressionStream('deflate-raw'), bytes, kMaxBytes).then(function (file) {
      return file === null ? { why: 'too large for a replay' } : { bytes: file };
    }, function () {
      return { why: 'it is no packed replay (cut short or changed)' };
    });
  }

  // A replay's link pasted into the address of the open page changes only
  // its fragment: the page starts afresh to play it.
  window.addEventListener('hashchange', function () {
    if (/^#replay=/.test(window.location.hash)) window.location.reload();
  });

  page.linkedReplay = false;
  var match = /^#replay=([\s\S]*)$/.exec(window.location.hash);
  if (!match) return;
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    addRunDependency('zorbelkan-replay-link');
    readLink(match[1]).then(function (read) {
      if (read.why) {
        page.say("The link's replay cannot be played: " + read.why + '.');
      } else {
        FS.writeFile(kFile, read.bytes);
        page.linkedReplay = true;
        page.args.push('--replay', kFile);
      }
      removeRunDependency('zorbelkan-replay-link');
    });
  });
})(zorbelkanPage);
