// Replays in the browser: games recorded by the sim played from #replay=
// links to the sim's screens, result and tones (shortened by the pace),
// steered by keys and buttons, with no seed's line while they play; a game
// recorded in Chromium kept in the browser's storage, listed, shared and
// verified by the sim, and watched to the sim's screens without a write,
// also from a game in play, which is left unsaved; links that do not read
// said so under the picture, with the game starting.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { deflateRawSync, inflateRawSync } from 'node:zlib';
import * as h from './harness.mjs';

const { date, shotsDir, screenDifference } = h;

let browserRecorded = null;  // the replay of the game played in Chromium, for the window
let server;
let browser;
const dirs = [];

before(async () => {
  server = await h.serveSite();
  browser = await h.launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.stop();
  dirs.forEach(h.removeDir);
});

function tempDir(prefix) {
  const dir = h.makeTempDir(prefix);
  dirs.push(dir);
  return dir;
}

function assertSameScreen(got, want, what) {
  const difference = screenDifference(got, want);
  assert.equal(difference, '', `${what}: ${difference}`);
}

// The harness's runUntil, with a minute to wait and its failures' screenshots named as this file's.
const runUntil = (page, check, what, options = {}) =>
  h.runUntil(page, check, what, { timeoutMs: 60000, shotPrefix: 'failed-replay-', ...options });

// The page of the game of that seed on the fake clock, once it has loaded:
// 'menu' waits for the main menu's state, 'state' for the game's first state.
async function openSeededGame(page, seed, ready, fake) {
  await page.clock.install();
  await page.goto(`${server.base}?seed=${seed}&date=${date}`);
  const loaded = ready === 'menu' ? async () => (await h.gameState(page))?.menuChoice >= 0 : async () => (await h.gameState(page)) !== null;
  await runUntil(page, async () => await loaded() && (await page.isHidden('#loading')) || 'loading', 'the game', fake);
}

// The line "Seed N  Copy link" is hidden, and the page offers no game's link.
async function assertNoSeedLine(page, when) {
  assert.ok(await page.isHidden('#seed'), `the seed shown ${when}: ${await page.textContent('#seed')}`);
  assert.ok(await page.isHidden('#copyLink'), `Copy link shown ${when}`);
  assert.equal(await page.evaluate(() => window.zorbelkan.link()), null, `a game's link ${when}`);
}

// A game played by the sim with --record: the replay's bytes, and the sim's
// replies when asked for (a long game's are too many to keep).
function recordWithReplies(script, args, { replies = true } = {}) {
  const dir = tempDir('zorbelkan-record-');
  execFileSync('cp', [path.join(h.sourceDir, 'data', 'zobl.fnt'), dir]);
  const out = execFileSync(path.join(h.buildDir, 'zorbelkan-sim'), [...args, '--record', 'game.zrp'],
    { cwd: dir, input: script.join('\n') + '\n', stdio: ['pipe', replies ? 'pipe' : 'ignore', 'inherit'] });
  return { bytes: readFileSync(path.join(dir, 'game.zrp')), replies: replies ? out.toString().trim().split('\n') : null };
}

const recordInSim = (script, args) => recordWithReplies(script, args, { replies: false }).bytes;

// The sim's playback of a replay: exit status, verdict, and the screens of
// its last key and of its end.
function playInSim(bytes) {
  const dir = tempDir('zorbelkan-replay-');
  execFileSync('cp', [path.join(h.sourceDir, 'data', 'zobl.fnt'), dir]);
  writeFileSync(path.join(dir, 'game.zrp'), bytes);
  const run = spawnSync(path.join(h.buildDir, 'zorbelkan-sim'),
    ['--replay', 'game.zrp', '--shot', 'end.pgm', '--last-key-shot', 'last-key.pgm'], { cwd: dir, encoding: 'utf8' });
  const shot = (name) => (existsSync(path.join(dir, name)) ? h.readPgm(path.join(dir, name)) : null);
  return { status: run.status, verdict: run.stdout ? JSON.parse(run.stdout) : null, stderr: run.stderr, end: shot('end.pgm'), lastKey: shot('last-key.pgm'), dir };
}

const linkOf = (bytes) => `${server.base}#replay=${deflateRawSync(bytes).toString('base64url')}`;

function fileOfLink(link) {
  const bytes = Buffer.from(link.slice(link.indexOf('#replay=') + 8), 'base64url');
  return bytes.subarray(0, 4).toString('latin1') === 'ZBRP' ? bytes : inflateRawSync(bytes);
}

const replayTitle = (page) => page.evaluate(() => window.zorbelkan.replayTitle());
const lastKeyScreen = async (page) => {
  const base64 = await page.evaluate(() => {
    const bytes = window.zorbelkan.lastKeyScreen();
    return bytes && btoa(Array.from(bytes, (b) => String.fromCharCode(b)).join(''));
  });
  return base64 && Buffer.from(base64, 'base64');
};

// Every record of the page's stored folder in IndexedDB, by path.
function storedFolder(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/zorbelkan');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const records = {};
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve(records);
        return;
      }
      const transaction = db.transaction(['FILE_DATA']);
      transaction.objectStore('FILE_DATA').openCursor().onsuccess = (event) => {
        const cursor = event.target.result;
        if (!cursor) return;
        const { mode, timestamp, contents } = cursor.value;
        const bytes = contents ? new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength) : null;
        records[cursor.key] = { mode, time: timestamp.getTime(), contents: bytes ? Array.from(bytes) : null };
        cursor.continue();
      };
      transaction.oncomplete = () => { db.close(); resolve(records); };
    };
  }));
}

// Plays the watched replay to its end at 16x; the last-key and end screens
// and the game's result are the sim's.
async function watchToTheSimsEnd(page, sim, { fakeClock = false, stepMs = 2000 } = {}) {
  await runUntil(page, async () => /, 1x$/.test(await replayTitle(page)) || 'not at 1x', 'the replay at 1x', { fakeClock, stepMs: 100 });
  for (let n = 0; n < 4; n++) await page.keyboard.press('ArrowRight');
  await runUntil(page, async () => /ended$/.test(await replayTitle(page)) || await replayTitle(page), 'the replay\'s end',
    { fakeClock, stepMs, timeoutMs: 120000 });
  assert.match(await replayTitle(page), /, 16x, ended$/);
  assertSameScreen(await lastKeyScreen(page), sim.lastKey, 'the screen of the last key');
  assertSameScreen(await h.gameScreen(page), sim.end, 'the screen the replay ends on');
  const state = await h.gameState(page);
  assert.equal(state.score, sim.verdict.score);
  assert.equal(state.round, sim.verdict.round);
  assert.equal(state.level, sim.verdict.level);
}

test('a game recorded by the sim plays from its link to the sim\'s screens and result, steered by keys and buttons', async () => {
  // Blocks, a colour change, a pause, the quit prompt answered No, then Yes.
  const quitGame = recordInSim(['idle', 'key Enter', 'idle', 'key Right', 'key Enter', 'key F3', 'key Space', 'key Enter', 'idle',
    'key F2', 'idle', 'key x', 'idle', 'key Esc', 'idle', 'key n', 'idle', 'key Left', 'key Enter', 'idle', 'key Esc', 'idle', 'key y', 'idle'],
  ['--seed', '9', '--date', date]);
  const sim = playInSim(quitGame);
  assert.equal(sim.status, 0, sim.stderr);
  assert.equal(sim.verdict.ending, 'quit');

  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    const page = await context.newPage();
    const errors = h.watchErrors(page);
    const link = linkOf(quitGame);
    await page.goto(link);
    const title = `Replay: ${sim.verdict.score} points`;
    await runUntil(page, async () => (await page.title()) === `${title}, 1x` || await page.title(), 'the title at 1x');
    assert.equal(await page.textContent('#replayTitle'), `${title}, 1x`);
    await assertNoSeedLine(page, 'while the replay plays');
    // Right and + faster, Space pauses, the buttons as the keys.
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('+');
    assert.equal(await page.title(), `${title}, 4x`);
    await page.screenshot({ path: path.join(shotsDir(), 'replay-4x-1280x720.png') });
    await page.keyboard.press('Space');
    assert.equal(await page.title(), `${title}, 4x, paused`);
    assert.equal(await page.textContent('#replayBar [data-steer="0"]'), 'Resume');
    await page.click('#replayBar [data-steer="0"]');
    assert.equal(await page.title(), `${title}, 4x`);
    await page.click('#replayBar [data-steer="1"]');
    assert.equal(await page.title(), `${title}, 8x`);
    await page.keyboard.press('ArrowLeft');
    await page.click('#replayBar [data-steer="2"]');
    await page.keyboard.press('-');
    assert.equal(await page.title(), `${title}, 1x`);
    for (const box of await page.$$('#replayBar button')) {
      const size = await box.boundingBox();
      assert.ok(size.width >= 48 && size.height >= 48, `a button of ${size.width} x ${size.height} CSS px`);
    }
    await watchToTheSimsEnd(page, sim);
    // Esc ends the watching; the address no longer plays it.
    await page.keyboard.press('Escape');
    await runUntil(page, async () => (await page.isVisible('#again')) || 'no button', 'the end of the watching');
    assert.equal(await page.textContent('#again'), 'Play a game');
    assert.match(await page.textContent('#note'), /The replay has ended\./);
    assert.equal(await page.evaluate(() => window.location.hash), '');
    assert.equal(await page.title(), 'Zorbelkan II');
    await assertNoSeedLine(page, 'after a replay whose address names no seed');
    assert.deepEqual(errors, []);

    // A game lost and named, its link the file in plain base64url; the round runs out on the page's fake clock.
    const lostGame = recordInSim(['idle', 'key Enter', 'idle', 'key Enter', 'idle', 'key Right', 'key Enter', 'key F3', 'key Space',
      'key Enter', 'idle', 'key F2', 'idle', 'key x', 'idle', 'run 310', 'idle', 'type ANN', 'key Enter', 'idle', 'run 3', 'quit'],
    ['--seed', '5', '--date', date]);
    const lost = playInSim(lostGame);
    assert.equal(lost.status, 0, lost.stderr);
    const clocked = await context.newPage();
    await clocked.clock.install();
    await clocked.goto(`${server.base}#replay=${lostGame.toString('base64url')}`);
    await watchToTheSimsEnd(clocked, lost, { fakeClock: true, stepMs: 20000 });
    assert.equal(await clocked.title(), `Replay: ANN, ${lost.verdict.score} points, 16x, ended`);

    // The window's focus lost while round 1's banner shows: the round takes the pause as its clock starts
    // and waits out its five minutes paused, then a block, Esc, Yes; in the page as in the sim.
    const bannerPause = recordInSim(['idle', 'key Enter', 'run 0.5', 'focus-lost', 'run 299', 'key x', 'run 5', 'key Enter',
      'idle', 'run 1', 'key Esc', 'idle', 'key y', 'idle'], ['--seed', '5', '--date', date]);
    const paused = playInSim(bannerPause);
    assert.equal(paused.status, 0, paused.stderr);
    assert.equal(paused.verdict.ending, 'quit');
    assert.equal(paused.verdict.score, 25);
    const pausedPage = await context.newPage();
    await pausedPage.clock.install();
    await pausedPage.goto(`${server.base}#replay=${bannerPause.toString('base64url')}`);
    await watchToTheSimsEnd(pausedPage, paused, { fakeClock: true, stepMs: 20000 });
  } finally {
    await context.close();
  }
});

// The top ten's replays in the page's list: each row's text.
const listedReplays = (page) => page.$$eval('#replayList li span', (spans) => spans.map((span) => span.textContent));

test('a game played in Chromium is kept, listed, shared, verified by the sim, and watched to the sim\'s screens without a write', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.base });
  try {
    const page = await context.newPage();
    const errors = h.watchErrors(page);
    const fake = { fakeClock: true, stepMs: 200 };
    await openSeededGame(page, 7, 'menu', fake);
    // The title runs its course to the main menu; Advanced, and Start.
    await page.clock.runFor(12000);
    for (const key of ['ArrowDown', 'Enter', 'ArrowDown', 'ArrowDown', 'Enter', 'Home', 'Enter', 'Enter']) {
      await page.keyboard.press(key);
      await page.clock.runFor(400);
    }
    await page.clock.runFor(4000);  // the round's banner
    for (const key of ['Enter', 'ArrowRight', 'Enter', 'F3', 'Space', 'Enter', 'F2']) {
      await page.keyboard.press(key);
      await page.clock.runFor(300);
    }
    await page.keyboard.press('x');
    await runUntil(page, async () => (await h.gameState(page)).timedOut === 1 || 'playing', 'the end of the round', { fakeClock: true, stepMs: 20000 });
    await runUntil(page, async () => (await page.evaluate(() => window.zorbelkan.typingName())) || 'no name entry', 'the name entry', fake);
    await page.keyboard.type('WEB');
    await page.keyboard.press('Enter');
    await runUntil(page, async () => (await listedReplays(page)).length === 2 && (await page.getAttribute('#replayList', 'data-ready')) === 'true' ||
      JSON.stringify(await listedReplays(page)), 'the Replays list', fake);
    const played = await h.gameState(page);
    const rows = await listedReplays(page);
    assert.deepEqual(rows, [`1. WEB, ${played.highScores[0].entryScore} points, Advanced, round 1`, 'Last game']);
    assert.equal(await page.textContent('#replays summary'), 'Replays (2)');

    // Kept in the browser's storage as in the game folder's replays/.
    const stored = await storedFolder(page);
    const entryFile = `/zorbelkan/replays/S${played.highScores[0].entryScore}-R1-L3-${date}-WEB.zrp`;
    assert.ok(stored[entryFile], `${entryFile} among ${Object.keys(stored).join(' ')}`);
    assert.deepEqual(stored['/zorbelkan/replays/last.zrp'].contents, stored[entryFile].contents);

    // Share copies the link; the sim verifies it.
    await page.click('#replays summary');
    await page.click('#replayList li:first-child button:text("Share")');
    await runUntil(page, async () => (await page.textContent('#replayList li:first-child button:nth-of-type(2)')) === 'Copied' || 'not copied', 'the copy', fake);
    const link = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(link, await page.evaluate(() => window.zorbelkan.sharedLink()));
    assert.ok(link.startsWith(`${server.base}#replay=`), link);
    const file = fileOfLink(link);
    assert.deepEqual(Array.from(file), stored[entryFile].contents);
    browserRecorded = file;
    const sim = playInSim(file);
    assert.equal(sim.status, 0, `${sim.stderr} ${JSON.stringify(sim.verdict)}`);
    assert.equal(sim.verdict.score, played.highScores[0].entryScore);
    assert.equal(sim.verdict.name, 'WEB');
    await page.screenshot({ path: path.join(shotsDir(), 'replays-list-1280x720.png') });

    // Watch plays it in the page to the sim's screens, writing nothing.
    await page.click('#replayList li:first-child button:text("Watch")');
    await page.waitForURL(/#replay=/);
    assert.ok(page.url().startsWith(`${server.base}?seed=7&date=${date}#replay=`), page.url());
    await page.waitForFunction(() => window.zorbelkan && window.zorbelkan.state() !== null);
    await runUntil(page, async () => (await replayTitle(page)) !== null || 'no title', 'the replay\'s title', fake);
    await assertNoSeedLine(page, 'while the replay plays');
    await watchToTheSimsEnd(page, sim, { fakeClock: true, stepMs: 20000 });
    assert.deepEqual(await storedFolder(page), stored, 'watching changed the stored folder');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a game ended by Yes to quit keeps its replay as the last game, in storage for the next visit; Watch in the next game\'s round asks, leaves that game unsaved, and the page comes back to its own game', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    const page = await context.newPage();
    const fake = { fakeClock: true, stepMs: 200 };
    await openSeededGame(page, 11, 'state', fake);
    await h.playAndQuitGame(page, { ...fake, timeoutMs: 60000, shotPrefix: 'failed-replay-' });
    await page.reload();
    await runUntil(page, async () => JSON.stringify(await listedReplays(page)) === '["Last game"]' || JSON.stringify(await listedReplays(page)),
      'the last game listed after a reload', fake);
    const stored = await storedFolder(page);
    const sim = playInSim(Buffer.from(stored['/zorbelkan/replays/last.zrp'].contents));
    assert.equal(sim.status, 0, sim.stderr);
    assert.equal(sim.verdict.ending, 'quit');

    // A second game, blocks placed in its round; Watch asks before it leaves the game: No plays on.
    await page.clock.runFor(12000);
    for (const key of ['Enter', 'Enter', 'Enter', 'ArrowRight', 'Enter']) {
      await page.keyboard.press(key);
      await page.clock.runFor(key === 'Enter' ? 3000 : 500);
    }
    const inRound = await h.gameState(page);
    assert.ok(inRound.blocksOnBoard > 0, 'blocks on the board');
    assert.equal(await page.textContent('#seed'), 'Seed 11');
    const asked = [];
    page.once('dialog', (dialog) => { asked.push(dialog.message()); dialog.dismiss(); });
    await page.click('#replays summary');
    await page.click('#replayList li:last-child button:text("Watch")');
    assert.deepEqual(asked, ['Leave this game to watch the replay?']);
    await page.clock.runFor(500);
    const playedOn = await h.gameState(page);
    assert.equal(playedOn.blocksOnBoard, inRound.blocksOnBoard);
    assert.equal(playedOn.round, inRound.round);
    assert.equal(playedOn.score, inRound.score);
    assert.ok(!/#replay=/.test(page.url()), page.url());
    // Yes leaves it: the replay plays to the sim's end, with no seed's line; nothing of the game left is
    // kept or stored, and watching stores nothing either.
    page.once('dialog', (dialog) => { asked.push(dialog.message()); dialog.accept(); });
    await page.click('#replayList li:last-child button:text("Watch")');
    assert.equal(asked.length, 2);
    await page.waitForURL(/#replay=/);
    assert.ok(page.url().startsWith(`${server.base}?seed=11&date=${date}#replay=`), page.url());
    await runUntil(page, async () => (await replayTitle(page)) !== null || 'no title', 'the replay\'s title', fake);
    await assertNoSeedLine(page, 'while the replay plays');
    await watchToTheSimsEnd(page, sim, { fakeClock: true, stepMs: 2000 });
    assert.deepEqual(await storedFolder(page), stored, 'the game left or the watching changed the stored folder');
    // Esc ends the watching: the page's own game is back, its seed's line and "Play a game", which plays it.
    await page.keyboard.press('Escape');
    await runUntil(page, async () => (await page.isVisible('#again')) || 'no button', 'the end of the watching', fake);
    assert.equal(page.url(), `${server.base}?seed=11&date=${date}`);
    assert.equal(await page.textContent('#seed'), 'Seed 11');
    assert.ok(await page.isVisible('#copyLink'));
    assert.equal(await page.evaluate(() => window.zorbelkan.link()), `${server.base}?seed=11&date=${date}`);
    await page.click('#again');
    const menu = h.runSim(['idle', 'shot menu.pgm'], ['--seed', '11', '--date', date]);
    dirs.push(menu.dir);
    const menuScreen = h.readPgm(path.join(menu.dir, 'menu.pgm'));
    await runUntil(page, async () => screenDifference(await h.gameScreen(page), menuScreen) || true, 'the main menu of seed 11 after the replay',
      { fakeClock: true, stepMs: 500 });
    assert.equal(await page.title(), 'Zorbelkan II');
    assert.ok(await page.isHidden('#replayBar'));
    assert.equal(JSON.stringify(await listedReplays(page)), '["Last game"]');
    assert.deepEqual(await storedFolder(page), stored, 'the stored folder after the replay');
  } finally {
    await context.close();
  }
});

test('a game whose round 1 took the focus pause during its banner is the game the sim plays back', async () => {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  try {
    const page = await context.newPage();
    const fake = { fakeClock: true, stepMs: 200 };
    await openSeededGame(page, 11, 'state', fake);
    await page.clock.runFor(12000);  // the title runs its course
    await page.keyboard.press('Enter');  // Start: the banner of round 1
    await page.clock.runFor(500);
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    // Paused for longer than the round's time: unpaused, it would run out.
    await page.clock.runFor(305000);
    for (const key of ['x', 'Enter', 'Escape', 'y']) {
      await page.keyboard.press(key);
      await page.clock.runFor(1000);
    }
    await runUntil(page, async () => (await page.isVisible('#again')) || 'playing', 'the end of the game', fake);
    const stored = await storedFolder(page);
    const sim = playInSim(Buffer.from(stored['/zorbelkan/replays/last.zrp'].contents));
    assert.equal(sim.status, 0, `${sim.stderr} ${JSON.stringify(sim.verdict)}`);
    assert.equal(sim.verdict.ending, 'quit');
    assert.equal(sim.verdict.score, 25);
  } finally {
    await context.close();
  }
});

// A browser slow to wake from its sleeps wakes past the clock's ticks and
// the ends of timed waits (here its clock leaps on, each timer fired once,
// as after a busy spell): the game it records is still the one the sim plays
// back, each wait's reading where the sim's playback of it stops.
test('a game played in a Chromium that oversleeps is the game the sim plays back', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    const page = await context.newPage();
    const fake = { fakeClock: true, stepMs: 200 };
    await openSeededGame(page, 5, 'menu', fake);
    await page.clock.runFor(12000);  // the title runs its course
    for (const key of ['Enter', 'Enter', 'Enter']) {
      await page.keyboard.press(key);
      await page.clock.runFor(3000);
    }
    // In the round, a few moves and a pause, each after a leap; Yes to quit.
    for (const [key, ms] of [['ArrowRight', 170], ['Enter', 250], ['Space', 390], ['Enter', 90], ['F2', 700], ['x', 400],
      ['ArrowLeft', 60], ['Enter', 1200], ['Escape', 500], ['y', 500]]) {
      await page.keyboard.press(key);
      await page.clock.fastForward(ms);
      await page.waitForTimeout(20);
    }
    let kept;
    await runUntil(page, async () => {
      kept = (await storedFolder(page))['/zorbelkan/replays/last.zrp'];
      return Boolean(kept) || 'no last game kept';
    }, 'the last game kept', fake);
    const sim = playInSim(Buffer.from(kept.contents));
    assert.equal(sim.status, 0, `${sim.stderr} ${JSON.stringify(sim.verdict)}`);
    assert.equal(sim.verdict.ending, 'quit');
  } finally {
    await context.close();
  }
});

// A Chromium slowed down eight times (DevTools' CPU throttling) wakes late
// from its sleeps, and every sleep of the page ends a millisecond or more
// past its moment. Keys pressed during the round's banner are thrown away
// when it ends, those during the colour change's wait and the quit prompt's
// flash are taken after them: each is taken at the reading the sim's
// playback gives that wait, not a millisecond later, where the sim would
// have it taken by the round.
test('a game played in a throttled Chromium with keys during the banner and the game\'s waits is the game the sim plays back', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    const fake = { fakeClock: true, stepMs: 100 };
    await openSeededGame(page, 7, 'menu', fake);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 8 });
    const menu = h.runSim(['idle', 'shot menu.pgm'], ['--seed', '7', '--date', date]);
    dirs.push(menu.dir);
    const menuScreen = h.readPgm(path.join(menu.dir, 'menu.pgm'));
    await runUntil(page, async () => screenDifference(await h.gameScreen(page), menuScreen) || true, 'the main menu', { fakeClock: true, stepMs: 1000 });
    await page.keyboard.press('Enter');  // Start
    const state = () => h.gameState(page);
    await runUntil(page, async () => (await state()).round === 1 || 'not started', 'the round\'s banner', { fakeClock: true, stepMs: 50 });
    assert.equal((await state()).roundStartTime, 0, 'the banner is still up');
    await page.keyboard.press('Enter');
    await runUntil(page, async () => (await state()).roundStartTime > 0 || 'the banner', 'the round', { fakeClock: true, stepMs: 200 });
    for (const [key, ms] of [['Enter', 300], ['ArrowRight', 300], ['Enter', 300], ['F3', 30], ['Space', 30], ['Enter', 300],
      ['Escape', 30], ['n', 30], ['Enter', 300], ['Escape', 300], ['y', 300]]) {
      await page.keyboard.press(key);
      await page.clock.runFor(ms);
    }
    let kept;
    await runUntil(page, async () => {
      kept = (await storedFolder(page))['/zorbelkan/replays/last.zrp'];
      return Boolean(kept) || 'no last game kept';
    }, 'the last game kept', fake);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    const sim = playInSim(Buffer.from(kept.contents));
    assert.equal(sim.status, 0, `${sim.stderr} ${JSON.stringify(sim.verdict)}`);
    assert.equal(sim.verdict.ending, 'quit');
  } finally {
    await context.close();
  }
});

// The speaker's tones as the sim gives them: {hz, ticks}, 18.2 ticks a second.
const kClockTicksPerSecond = 1193182 / 65536;

test('a replay\'s tones are the sim\'s, each shortened by the pace, 2x to 16x', async () => {
  // Three seconds at the level menu, so that the pace is set before the
  // first tone; blocks placed one at a time, then the round run out, whose
  // four falling tones come at once after minutes of silence.
  const { bytes, replies } = recordWithReplies(['idle', 'key Enter', 'tones', 'run 3', 'key Enter', 'idle', 'key Right', 'key Enter',
    'run 1', 'key F3', 'key Space', 'key Enter', 'run 2', 'key Left', 'key Enter', 'idle', 'run 310', 'idle', 'type TON', 'key Enter', 'idle',
    'run 3', 'tones'], ['--seed', '5', '--date', date]);
  const simTones = JSON.parse(replies.filter((line) => line.startsWith('{"tones"')).at(-1)).tones;
  assert.ok(simTones.length >= 6 && new Set(simTones.map((t) => t.ticks)).size >= 3, JSON.stringify(simTones));
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await h.recordTones(context);
  try {
    for (const speed of [2, 4, 8, 16]) {
      const page = await context.newPage();
      const errors = h.watchErrors(page);
      await page.clock.install();
      await page.goto(linkOf(bytes));
      await runUntil(page, async () => /, 1x$/.test(await replayTitle(page)) || await replayTitle(page), 'the replay at 1x',
        { fakeClock: true, stepMs: 20 });
      // Paused, the first key starts the page's sound; the pace set, it plays on.
      await page.keyboard.press('Space');
      for (let x = 1; x < speed; x *= 2) await page.keyboard.press('ArrowRight');
      assert.match(await replayTitle(page), new RegExp(`, ${speed}x, paused$`));
      await runUntil(page, async () => (await page.evaluate(() => window.zorbelkanAudioRan === true)) || 'not yet', 'the page\'s sound',
        { fakeClock: true, stepMs: 20 });
      await page.keyboard.press('Space');
      await runUntil(page, async () => /ended$/.test(await replayTitle(page)) || await replayTitle(page), `the replay's end at ${speed}x`,
        { fakeClock: true, stepMs: 2000, timeoutMs: 180000 });
      const tones = await page.evaluate(() => window.zorbelkanTones);
      assert.deepEqual(tones.map((t) => t.hz), simTones.map((t) => t.hz), `the tones' pitches at ${speed}x`);
      tones.forEach((t, i) => {
        const want = simTones[i].ticks / kClockTicksPerSecond / speed;
        assert.ok(Math.abs(t.seconds - want) < 1e-6, `at ${speed}x tone ${i} (${t.hz} Hz) lasts ${t.seconds} s, not ${want} s`);
      });
      assert.deepEqual(errors, []);
      await page.close();
    }
  } finally {
    await context.close();
  }
});

// The window's half (tests/web/window_replay_session.sh): null when the
// window build or its virtual display is missing (exit 77).
function inWindow(...args) {
  const run = spawnSync('bash', [path.join(h.sourceDir, 'tests', 'web', 'window_replay_session.sh'), h.buildDir, ...args],
    { encoding: 'utf8', timeout: 120000 });
  if (run.status === 77) return null;
  assert.equal(run.status, 0, `the window: ${run.stdout} ${run.stderr}`);
  return true;
}

// The window's F12 picture and the sim's PNG shot, game pixel by game pixel.
function assertWindowShowsSimScreen(windowPng, simPng, what) {
  const run = spawnSync('python3', [path.join(h.sourceDir, 'tools', 'compare_screens.py'), windowPng, simPng], { encoding: 'utf8' });
  assert.equal(run.status, 0, `${what}: ${run.stdout}${run.stderr}`);
}

test('a game recorded in the window plays in the browser, and one recorded in the browser in the window, to the sim\'s screens', async (t) => {
  const dir = tempDir('zorbelkan-window-');
  const windowFile = path.join(dir, 'window.zrp');
  if (!inWindow('record', windowFile)) {
    t.skip('no window build or virtual display');
    return;
  }
  const recorded = readFileSync(windowFile);
  const sim = playInSim(recorded);
  assert.equal(sim.status, 0, `${sim.stderr} ${JSON.stringify(sim.verdict)}`);
  assert.equal(sim.verdict.ending, 'quit');
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    const page = await context.newPage();
    await page.goto(linkOf(recorded));
    await watchToTheSimsEnd(page, sim);
  } finally {
    await context.close();
  }

  assert.ok(browserRecorded, 'the game played in Chromium (an earlier test) gave its replay');
  const browserFile = path.join(dir, 'browser.zrp');
  writeFileSync(browserFile, browserRecorded);
  const shots = spawnSync(path.join(h.buildDir, 'zorbelkan-sim'),
    ['--replay', browserFile, '--shot', path.join(dir, 'sim-end.png'), '--last-key-shot', path.join(dir, 'sim-last-key.png')],
    { cwd: playInSim(browserRecorded).dir, encoding: 'utf8' });
  assert.equal(shots.status, 0, shots.stderr);
  assert.ok(inWindow('watch', browserFile, path.join(dir, 'window-last-key.png'), path.join(dir, 'window-end.png')));
  assertWindowShowsSimScreen(path.join(dir, 'window-last-key.png'), path.join(dir, 'sim-last-key.png'), 'the last key\'s screen');
  assertWindowShowsSimScreen(path.join(dir, 'window-end.png'), path.join(dir, 'sim-end.png'), 'the end screen');
});

test('the longest game, 11 rounds, makes a link of at most 8 KB that plays to the sim\'s screens', async () => {
  const script = path.join(tempDir('zorbelkan-bot-'), 'bot.script');
  execFileSync('cmake', ['--build', h.buildDir, '--target', 'record_bot_game'], { stdio: 'ignore' });
  execFileSync(path.join(h.buildDir, 'record_bot_game'), [script], { stdio: 'ignore' });
  const lines = readFileSync(script, 'utf8').trim().split('\n');
  const longest = recordInSim(lines, ['--seed', '21']);
  const sim = playInSim(longest);
  assert.equal(sim.status, 0, sim.stderr);
  assert.equal(sim.verdict.round, 11);
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    const page = await context.newPage();
    await page.clock.install();
    await page.goto(server.base);
    await runUntil(page, async () => (await page.evaluate(() => typeof zorbelkanPage.replayLink)) === 'function' || 'loading', 'the page',
      { fakeClock: true, stepMs: 100 });
    const link = await page.evaluate((bytes) => zorbelkanPage.replayLink(new Uint8Array(bytes)), Array.from(longest));
    console.log(`# the 11-round game: a ${longest.length}-byte replay, a link of ${link.length} characters`);
    assert.ok(link.length <= 8192, `the link is ${link.length} characters`);
    assert.deepEqual(fileOfLink(link), longest);
    // The link pasted into the open page's address: the page starts afresh to play it.
    await page.goto(link);
    await watchToTheSimsEnd(page, sim, { fakeClock: true, stepMs: 20000 });
  } finally {
    await context.close();
  }
});

test('a link that does not read says why under the picture, and the game starts', async () => {
  const good = recordInSim(['idle', 'key Enter', 'idle', 'key Enter', 'idle', 'key Esc', 'idle', 'key y', 'idle'], ['--seed', '3', '--date', date]);
  const flipped = Buffer.from(good);
  flipped[flipped.length - 10] ^= 0x10;
  const otherVersion = Buffer.from(good);
  otherVersion[4] = 2;
  const packed = (bytes) => deflateRawSync(bytes).toString('base64url');
  const bomb = Buffer.concat([good.subarray(0, 8), Buffer.alloc(2 << 20)]);  // two MiB that pack into a few KB
  const cases = [
    ['truncated', packed(good).slice(0, 40), 'it is no packed replay (cut short or changed)'],
    ['truncated file', good.subarray(0, good.length - 3).toString('base64url'), 'damaged (its checksum does not match: cut short or changed)'],
    ['bit-flipped', packed(flipped), 'damaged (its checksum does not match: cut short or changed)'],
    ['another version', packed(otherVersion), 'a replay of format version 2, this game reads version 1'],
    ['oversized', packed(bomb), 'too large for a replay'],
    ['empty', '', 'empty, not a replay'],
    ['not base64', 'not*base64!', 'it is not base64url text'],
    ['not a replay', packed(Buffer.from('hello, this is no replay')), 'not a replay'],
  ];
  const menu = h.runSim(['idle', 'shot menu.pgm'], ['--seed', '7', '--date', date]);
  dirs.push(menu.dir);
  const menuScreen = h.readPgm(path.join(menu.dir, 'menu.pgm'));
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  try {
    for (const [what, text, why] of cases) {
      const page = await context.newPage();
      const errors = h.watchErrors(page);
      await page.clock.install();
      await page.goto(`${server.base}?seed=7&date=${date}#replay=${text}`);
      await runUntil(page, async () => (await page.isVisible('#note')) || 'no note', `the note for a ${what} link`, { fakeClock: true, stepMs: 100 });
      const note = await page.textContent('#note');
      assert.ok(note.startsWith(`The link's replay cannot be played: ${why}`), `${what}: ${note}`);
      // The game starts as usual: its title screen runs to the main menu.
      await runUntil(page, async () => screenDifference(await h.gameScreen(page), menuScreen) || true,
        `the main menu after a ${what} link`, { fakeClock: true, stepMs: 500 });
      assert.equal(await page.title(), 'Zorbelkan II');
      assert.ok(await page.isHidden('#replayBar'));
      assert.deepEqual(errors.filter((e) => !/404/.test(e)), [], what);
      await page.close();
    }
  } finally {
    await context.close();
  }
});
