// The browser build played in Debian's Chromium with real key presses, and
// checked against the sim for the same seed, date and keys.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, statSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { gunzipSync } from 'node:zlib';
import * as h from './harness.mjs';

const { seed, date, shotsDir, runUntil, screenDifference, withoutClockTimes } = h;
const address = () => `${server.base}?seed=${seed}&date=${date}`;
let server;
let menuSim;  // the sim's main menu after the title, for the same seed and date

before(async () => {
  server = await h.serveSite();
  menuSim = h.runSim(['idle', 'shot menu.pgm'], ['--seed', `${seed}`, '--date', date]);
});

after(() => {
  server?.stop();
  if (menuSim) h.removeDir(menuSim.dir);
});


async function runUntilScreen(page, pgm, what, options) {
  const want = h.readPgm(pgm);
  await runUntil(page, async () => screenDifference(await h.gameScreen(page), want) || true, what, options);
}


test('the site: the first frame soon, small files, the menu as the sim shows it, and no work while it waits', async () => {
  const sizes = ['zorbelkan.js', 'zorbelkan.wasm'].map((name) => statSync(path.join(h.siteDir, name)).size);
  const total = sizes[0] + sizes[1];
  console.log(`# zorbelkan.js ${sizes[0]} bytes + zorbelkan.wasm ${sizes[1]} bytes = ${total} bytes`);
  assert.ok(total < 1.5e6, `the .js and .wasm together ${total} bytes, at most 1.5 MB`);
  assert.deepEqual(readFileSync(path.join(h.siteDir, 'zobl.fnt')), readFileSync(path.join(h.sourceDir, 'data', 'zobl.fnt')));
  // Each file with its precompressed copy beside it; a first visit's transfer at most 130 KB compressed.
  const firstVisit = ['index.html', 'zorbelkan.js', 'zorbelkan.wasm', 'zobl.fnt', 'touch_map.js', 'touch_play.js', 'wake_lock.js',
    'offline.js', 'sw.js', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];
  let compressed = 0;
  for (const name of firstVisit) {
    const gz = readFileSync(path.join(h.siteDir, `${name}.gz`));
    assert.deepEqual(gunzipSync(gz), readFileSync(path.join(h.siteDir, name)), `${name}.gz`);
    compressed += gz.length;
  }
  console.log(`# a first visit, gzipped: ${compressed} bytes`);
  assert.ok(compressed <= 130 * 1024, `${compressed} bytes compressed`);

  const sim = h.runSim(['idle', 'key F10 Down', 'idle', 'shot keys.pgm'], ['--seed', `${seed}`, '--date', date]);
  const browser = await h.launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 1024 } });
    const errors = h.watchErrors(page);
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    await page.goto(address());
    const firstFrame = await page.evaluate(async () => {
      for (let i = 0; i < 500; i++) {
        const mark = performance.getEntriesByName('zorbelkan-first-frame')[0];
        if (mark) return mark.startTime;
        await new Promise((resolve) => setTimeout(resolve, 10));
      }
      return null;
    });
    console.log(`# first frame ${firstFrame?.toFixed(0)} ms after the request`);
    assert.ok(firstFrame !== null && firstFrame < 3000, `first frame at ${firstFrame} ms`);

    // The title runs in real time; then the menu waits for a key.
    await runUntilScreen(page, path.join(menuSim.dir, 'menu.pgm'), 'the main menu after the title');

    // Waiting at the menu: no timer, no animation frame, next to no work.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const cpu = h.processTreeCpuSeconds();
    const before = await busy();
    await page.waitForTimeout(3000);
    const pageBusyMs = (await busy() - before) * 1000;
    const browserCpu = (h.processTreeCpuSeconds() - cpu) / 3;
    console.log(`# waiting at the menu for 3 s: the page busy ${pageBusyMs.toFixed(1)} ms, the browser's processes ${(browserCpu * 100).toFixed(1)} % of a core`);
    assert.ok(pageBusyMs < 60, `the page worked ${pageBusyMs} ms in 3 s at the menu`);

    await page.keyboard.press('F10');
    await page.keyboard.press('ArrowDown');
    await runUntilScreen(page, path.join(sim.dir, 'keys.pgm'), 'the menu after F10 and Down');
    assert.equal(JSON.parse(await page.evaluate(() => window.zorbelkan.state())).soundOn, 0);
    // The site alone: the page, its scripts, the WebAssembly and the font (and
    // the icon, the manifest and the worker when the browser asks for them), nothing from elsewhere.
    const fetched = [...new Set(requests.map((url) => url.replace(/\?.*$/, '')))].sort();
    const siteFiles = new Set(['', ...readdirSync(h.siteDir)].map((name) => server.base + name));
    assert.deepEqual(fetched.filter((url) => !siteFiles.has(url)), [], 'not files of the site');
    for (const name of ['', 'offline.js', 'touch_map.js', 'touch_play.js', 'wake_lock.js', 'zobl.fnt', 'zorbelkan.js', 'zorbelkan.wasm'])
      assert.ok(fetched.includes(server.base + name), `${name || 'the page'} fetched`);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    h.removeDir(sim.dir);
  }
});

test('a round plays as in the sim, focus loss and a hidden tab pause it, the top ten of a lost round outlives a reload and a restart, and Esc, Yes and the top ten\'s Enter end the game with the page kept', async () => {
  const keysToTheRound = [['ArrowDown', 'Enter'], ['ArrowDown', 'ArrowDown', 'Enter'], ['Home', 'Enter']];
  const pauseAndGoOn = ['focus-lost', 'run 0.1', 'idle', 'shot paused.pgm', 'key Space', 'idle'];
  const sim = h.runSim([
    'idle', 'key Down Enter', 'idle', 'shot menu-1.pgm', 'key Down Down Enter', 'idle', 'shot menu-2.pgm',
    'key Home Enter', 'idle', 'shot menu-3.pgm', 'state',
    'tones', 'key Enter', 'idle', 'state', 'tones', ...pauseAndGoOn, ...pauseAndGoOn,
    'run 205', 'idle', 'state', 'type WEB', 'key Enter', 'idle', 'run 3', 'shot menu-after.pgm', 'state',
    'key Home Enter', 'idle', 'key Esc', 'idle', 'key Y', 'idle', 'shot top-ten.pgm', 'key Enter', 'idle',
  ], ['--seed', `${seed}`, '--date', date]);
  assert.equal(sim.replies.at(-1), 'exited', 'the top ten\'s Enter ends the sim');
  const states = sim.replies.filter((line) => line.startsWith('{"level"')).map((line) => JSON.parse(line));
  const [roundStarted, placed, lost, afterwards] = states;
  const placementTones = JSON.parse(sim.replies.filter((line) => line.startsWith('{"tones"'))[1]).tones;
  assert.ok(placementTones.length > 0);
  assert.equal(placed.blocksOnBoard, 1);
  assert.equal(lost.timedOut, 1);

  const profile = h.makeTempDir('zorbelkan-profile-');
  const viewport = { width: 1024, height: 768 };
  let context = await h.launchWithProfile(profile, viewport);
  try {
    await context.clock.install();
    // Every tone the page starts, as frequency and length.
    await h.recordTones(context);
    let page = context.pages()[0] || await context.newPage();
    const errors = h.watchErrors(page);
    await page.goto(address());
    const state = () => h.gameState(page);
    await runUntilScreen(page, path.join(menuSim.dir, 'menu.pgm'), 'the main menu', { stepMs: 200, fakeClock: true });
    // From here the page's time moves only when the test lets it.
    await context.clock.pauseAt(await page.evaluate(() => Date.now() + 10));
    const fake = { fakeClock: true };

    for (const [n, keys] of keysToTheRound.entries()) {
      for (const key of keys) await page.keyboard.press(key);
      await runUntilScreen(page, path.join(sim.dir, `menu-${n + 1}.pgm`), `the screen after ${keys.join(' ')}`, fake);
    }
    assert.deepEqual(withoutClockTimes(await state()), withoutClockTimes(roundStarted));

    // Sound started with the first key: the placement sounds as in the sim.
    const tonesBefore = await page.evaluate(() => window.zorbelkanTones.length);
    await page.keyboard.press('Enter');
    await runUntil(page, async () => (await state()).blocksOnBoard === 1 || 'no block', 'the placement', fake);
    assert.deepEqual(withoutClockTimes(await state()), withoutClockTimes(placed));
    const tones = (await page.evaluate(() => window.zorbelkanTones)).slice(tonesBefore);
    assert.deepEqual(tones.map((t) => t.hz), placementTones.map((t) => t.hz));
    tones.forEach((t, i) => assert.ok(Math.abs(t.seconds - placementTones[i].ticks * 65536 / 1193182) < 1e-3, `tone ${i} lasts ${t.seconds} s`));
    // In silence the audio rests, and the next tone wakes it.
    await runUntil(page, async () => (await page.evaluate(() => window.zorbelkanAudio.state)) === 'suspended' || 'running', 'the audio at rest', fake);

    // The window loses focus: the round pauses as F2 pauses it; a key goes on.
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    await runUntilScreen(page, path.join(sim.dir, 'paused.pgm'), 'the pause after focus loss', fake);
    await page.screenshot({ path: path.join(shotsDir(), 'round-paused-1024x768.png') });
    await page.keyboard.press('Space');
    await runUntil(page, async () => (await state()).pauseEndTime > 0 || 'paused', 'the end of the pause', fake);
    // The tab is hidden: the same.
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      delete document.hidden;
      delete document.visibilityState;
    });
    await runUntilScreen(page, path.join(sim.dir, 'paused.pgm'), 'the pause screen of a hidden tab', fake);
    await page.keyboard.press('Space');

    // Advanced rounds last 200 s: the clock runs them out.
    await runUntil(page, async () => (await state()).timedOut === 1 || 'playing', 'the end of the round',
      { stepMs: 20000, fakeClock: true });
    await runUntil(page, async () => JSON.stringify(withoutClockTimes(await state())) === JSON.stringify(withoutClockTimes(lost)) || 'no',
      'the name entry', fake);
    const tonesAtTheEnd = await page.evaluate(() => window.zorbelkanTones.length);
    assert.ok(tonesAtTheEnd > tonesBefore + tones.length, 'the lost round sounds after the rest');
    await page.keyboard.type('WEB');
    await page.keyboard.press('Enter');
    await runUntilScreen(page, path.join(sim.dir, 'menu-after.pgm'), 'the menu after the saved top ten', fake);
    assert.deepEqual((await state()).highScores, afterwards.highScores);
    assert.deepEqual(errors, []);

    const startedWithTable = async (what) => {
      await runUntil(page, async () => (await state()).highScores[0].entryScore === 75 || 'empty', what,
        { stepMs: 100, fakeClock: true, timeoutMs: 15000 });
      const table = (await state()).highScores;
      delete table[0].isNewEntry;
      const want = afterwards.highScores;
      delete want[0].isNewEntry;
      assert.deepEqual(table, want);
    };
    await page.reload();
    await startedWithTable('the table after a reload');

    await context.close();
    context = await h.launchWithProfile(profile, viewport);
    page = context.pages()[0] || await context.newPage();
    await page.goto(address());
    await startedWithTable('the table after a restart of the browser');

    // A round quit: Esc, Yes, the top ten (as the sim draws it), and its
    // Enter ends the game. The page stays (no reload): it says the game has
    // ended, gives the browser its keys back, and Play again starts anew.
    await runUntilScreen(page, path.join(menuSim.dir, 'menu.pgm'), 'the main menu after the restart', { stepMs: 200 });
    const keysKept = (keys) => page.evaluate((keys) => {
      const seen = {};
      const note = (event) => { seen[event.key] = event.defaultPrevented; event.preventDefault(); };
      window.addEventListener('keydown', note);
      for (const key of keys) window.dispatchEvent(new KeyboardEvent('keydown', { key, cancelable: true }));
      window.removeEventListener('keydown', note);
      return seen;
    }, keys);
    // (F1 would open the instructions.)
    assert.deepEqual(await keysKept(['F5', 'Tab', 'Backspace']), { F5: true, Tab: true, Backspace: true }, 'the game keeps its keys while it runs');
    await page.evaluate(() => { window.zorbelkanSamePage = true; });
    for (const key of ['Home', 'Enter']) await page.keyboard.press(key);
    await runUntil(page, async () => (await state()).roundStartTime > 0 || 'not yet', 'the round to quit', { stepMs: 100 });
    await page.keyboard.press('Escape');
    await runUntil(page, async () => (await page.evaluate(() => window.zorbelkan.screen()[117 * 640 + 260])) !== 0 || 'no prompt', 'the quit prompt', { stepMs: 100 });
    await page.keyboard.press('y');
    const topTen = h.readPgm(path.join(sim.dir, 'top-ten.pgm'));
    const inTheTable = (screen) => {  // inside the top ten's frame; the round behind it differs (another level)
      let differ = 0;
      for (let y = 29; y <= 315; y++) for (let x = 76; x <= 562; x++) if (screen[y * 640 + x] !== topTen[y * 640 + x]) differ++;
      return differ;
    };
    await runUntil(page, async () => inTheTable(await h.gameScreen(page)) === 0 || 'no top ten', 'the top ten after Yes', { stepMs: 100 });
    await page.keyboard.press('Enter');
    await runUntil(page, async () => /The game has ended/.test(await page.locator('#note').textContent()) || 'playing', 'the end after the top ten', { stepMs: 100 });
    await runUntil(page, async () => (await page.evaluate(() => document.activeElement.id)) === 'again' || 'no focus', 'Play again', { stepMs: 100 });
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => window.zorbelkanSamePage), true, 'the page is not reloaded by the Enter');
    assert.ok(await page.locator('#again').isVisible());
    assert.ok(await page.locator('#note').isVisible());
    assert.deepEqual(await keysKept(['F1', 'F5', 'Tab', 'Backspace']), { F1: false, F5: false, Tab: false, Backspace: false }, 'the browser has its keys back');
    await page.locator('#again').click();
    await page.waitForURL(address());
    await runUntilScreen(page, path.join(menuSim.dir, 'menu.pgm'), 'the main menu of the new game', { stepMs: 200 });
    assert.equal(await page.evaluate(() => window.zorbelkanSamePage), undefined, 'a new page');
    assert.equal((await state()).round, 0);
  } finally {
    await context.close();
    h.removeDir(profile);
    h.removeDir(sim.dir);
  }
});

test('focus lost while "Round 1" shows pauses the round as it starts, with its full time', async () => {
  const sim = h.runSim(['idle', 'key Enter', 'run 1', 'focus-lost', 'idle', 'shot paused-at-start.pgm', 'state'],
    ['--seed', `${seed}`, '--date', date]);
  const pausedAtStart = JSON.parse(sim.replies.filter((line) => line.startsWith('{"level"'))[0]);
  assert.equal(pausedAtStart.round, 1);
  const profile = h.makeTempDir('zorbelkan-profile-');
  const context = await h.launchWithProfile(profile, { width: 1024, height: 768 });
  try {
    await context.clock.install();
    const page = context.pages()[0] || await context.newPage();
    const errors = h.watchErrors(page);
    await page.goto(address());
    const state = () => h.gameState(page);
    await runUntilScreen(page, path.join(menuSim.dir, 'menu.pgm'), 'the main menu', { stepMs: 200, fakeClock: true });
    await context.clock.pauseAt(await page.evaluate(() => Date.now() + 10));
    await page.keyboard.press('Enter');
    await runUntil(page, async () => (await state()).round === 1 || 'the menu', 'the banner of round 1', { fakeClock: true });
    await page.clock.runFor(500);
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    await runUntilScreen(page, path.join(sim.dir, 'paused-at-start.pgm'), 'the pause box at the round\'s start', { fakeClock: true });
    await page.clock.runFor(10000);
    await page.waitForTimeout(50);
    assert.equal((await state()).timeLeft, pausedAtStart.timeLeft, 'no round time went by behind the pause box');
    assert.equal(pausedAtStart.timeLeft, 300);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    h.removeDir(profile);
    h.removeDir(sim.dir);
  }
});

test('without IndexedDB the game plays and says once that the scores will not be kept; Esc at the menu ends it', async () => {
  const browser = await h.launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
    const errors = h.watchErrors(page);
    await page.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true }));
    await page.goto(address());
    await runUntilScreen(page, path.join(menuSim.dir, 'menu.pgm'), 'the main menu without storage');
    const note = await page.locator('#note').textContent();
    assert.equal(note.match(/will not be kept/g)?.length, 1, `the note: ${note}`);
    assert.ok(await page.locator('#note').isVisible());

    // The main menu's Esc ends the program: a black screen, and the page offers a new game.
    await page.keyboard.press('Escape');
    await runUntil(page, async () => /The game has ended/.test(await page.locator('#note').textContent()) || 'playing', 'the end');
    assert.ok((await h.gameScreen(page)).every((attribute) => attribute === 0), 'the screen is cleared');
    assert.match(await page.locator('#note').textContent(), /^[^]*will not be kept[^]*The game has ended/);
    // The picture refitted to the note: all of it above the line.
    const picture = await page.locator('#screen').boundingBox();
    const line = await page.locator('#line').boundingBox();
    assert.ok(picture.y + picture.height <= line.y + 1 && line.y + line.height <= 768 + 1, 'the picture and the line both in the tab');
    // The browser has its keys back, and the focused button plays again.
    await runUntil(page, async () => (await page.evaluate(() => document.activeElement.id)) === 'again' || 'no focus', 'Play again');
    assert.ok(await page.locator('#again').isVisible());
    const prevented = await page.evaluate(() => {
      const seen = {};
      const note = (event) => { seen[event.key] = event.defaultPrevented; event.preventDefault(); };
      window.addEventListener('keydown', note);
      for (const key of ['F1', 'F5', 'Backspace']) window.dispatchEvent(new KeyboardEvent('keydown', { key, cancelable: true }));
      window.removeEventListener('keydown', note);
      return seen;
    });
    assert.deepEqual(prevented, { F1: false, F5: false, Backspace: false });
    await page.keyboard.press('Enter');
    await page.waitForURL(address());
    await runUntilScreen(page, path.join(menuSim.dir, 'menu.pgm'), 'the main menu of the new game');
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});

test('the address: options that cannot be read are named under the picture, the seed in use is shown with a link to the same game, and the page says how it loads', async () => {
  const browser = await h.launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
    const errors = h.watchErrors(page);
    await page.goto(`${server.base}?seed=abc&date=02-31-2026`);
    await runUntil(page, async () => (await page.evaluate(() => window.zorbelkan.link())) !== null || 'loading', 'the seed');
    const note = await page.locator('#note').textContent();
    assert.match(note, /seed=abc is ignored: a seed is a whole number from 0 to 4294967295/);
    assert.match(note, /date=02-31-2026 is ignored: a date is a day of the calendar/);
    const link = await page.evaluate(() => window.zorbelkan.link());
    assert.match(link, new RegExp(`^${server.base.replace(/[.]/g, '\\.')}\\?seed=\\d+$`));
    assert.equal(await page.locator('#seed').textContent(), `Seed ${new URL(link).searchParams.get('seed')}`);
    assert.ok(await page.locator('#copyLink').isVisible());
    assert.equal(await page.locator('#loading').isVisible(), false, 'the loading line goes with the first frame');
    await page.goto(address());
    await runUntil(page, async () => (await page.evaluate(() => window.zorbelkan.link())) === address() || 'loading', 'the link of a given game');
    assert.equal(await page.locator('#note').isVisible(), false, 'good options: no note');
    // Opened as a file, the page says what to do.
    const opened = await browser.newPage();
    await opened.goto(`file://${path.join(h.siteDir, 'index.html')}`);
    await runUntil(opened, async () => /must be served over HTTP/.test(await opened.locator('#loading').textContent()) || 'silent', 'the file:// message');
    assert.deepEqual(errors.filter((error) => !/the address's option/.test(error)), []);
  } finally {
    await browser.close();
  }
});

// The picture's size as the game's first frame was drawn, and whether the
// line under it was showing then.
const noteFirstFrame = () => {
  const mark = performance.mark.bind(performance);
  performance.mark = (name, ...rest) => {
    if (name === 'zorbelkan-first-frame') {
      const screen = document.getElementById('screen');
      window.firstFrameSeen = { width: screen.width, height: screen.height, lineLater: document.getElementById('line').classList.contains('later') };
    }
    return mark(name, ...rest);
  };
};

test('the start: the first frame comes before the page\'s text, at the size it keeps on a later visit; a slow start shows the loading line, a failed one says why', async () => {
  // A tab where the line under the picture takes two rows, not the one it
  // is given room for on a first visit.
  const profile = h.makeTempDir('zorbelkan-start-');
  const context = await h.launchWithProfile(profile, { width: 1024, height: 768 });
  try {
    const page = context.pages()[0] || await context.newPage();
    const errors = h.watchErrors(page);
    const fake = { fakeClock: true, stepMs: 100 };
    await page.clock.install();
    await context.addInitScript(noteFirstFrame);  // after the clock's, which puts in a performance of its own
    const settled = async () => {
      await runUntil(page, async () => await page.locator('#keys').isVisible() || 'the line not shown', 'the line under the picture', fake);
      await page.clock.runFor(500);
      return page.evaluate(() => ({ seen: window.firstFrameSeen, width: document.getElementById('screen').width,
        height: document.getElementById('screen').height, line: document.getElementById('line').offsetHeight,
        replays: !document.getElementById('replays').hidden }));
    };
    await page.goto(address());
    const first = await settled();
    assert.equal(first.seen.lineLater, true, 'the line waits for the first frame');
    assert.ok(first.line > 30, `the line takes two rows here (${first.line} px)`);
    const picture = await page.locator('#screen').boundingBox();
    const line = await page.locator('#line').boundingBox();
    assert.ok(picture.y + picture.height <= line.y + 1 && line.y + line.height <= 768 + 1, 'refitted: the picture and the line both in the tab');
    await page.reload();
    const second = await settled();
    assert.deepEqual([second.seen.width, second.seen.height], [second.width, second.height],
      'a later visit draws its first frame at the size the line then leaves');
    assert.deepEqual([second.width, second.height], [first.width, first.height]);

    // A game quit: its replay is listed on the next visits, in the room kept for the line.
    await h.playAndQuitGame(page, fake);
    await page.reload();
    const third = await settled();
    assert.ok(third.replays, 'the Replays list under the picture');
    await page.reload();
    const fourth = await settled();
    assert.ok(fourth.replays);
    assert.deepEqual([fourth.seen.width, fourth.seen.height], [fourth.width, fourth.height],
      'with the Replays list, too, the first frame at the size the line leaves');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    h.removeDir(profile);
  }

  const browser = await h.launchBrowser();
  try {
    // The code slow to come: the loading line shows until the first frame.
    const slow = await browser.newPage({ viewport: { width: 1024, height: 768 } });
    let letThrough;
    const held = new Promise((resolve) => { letThrough = resolve; });
    await slow.route('**/zorbelkan.wasm', async (route) => { await held; await route.continue(); });
    await slow.goto(address());
    await runUntil(slow, async () => await slow.locator('#loading').isVisible() || 'no loading line', 'the loading line');
    assert.match(await slow.locator('#loading').textContent(), /^Loading Zorbelkan II/);
    assert.equal(await slow.locator('#keys').isVisible(), false, 'the line under the picture waits');
    letThrough();
    await runUntilScreen(slow, path.join(menuSim.dir, 'menu.pgm'), 'the main menu after a slow start');
    assert.equal(await slow.locator('#loading').isVisible(), false, 'the loading line goes with the first frame');
    await runUntil(slow, async () => await slow.locator('#keys').isVisible() || 'the line not shown', 'the line after a slow start');

    // The code not there: the page says why, and shows its line.
    const failed = await browser.newPage({ viewport: { width: 1024, height: 768 } });
    await failed.route('**/zorbelkan.wasm', (route) => route.fulfill({ status: 404, body: 'gone' }));
    await failed.goto(address());
    await runUntil(failed, async () => /^The game could not be loaded: HTTP 404/.test(await failed.locator('#loading').textContent()) || 'no reason',
      'the reason the game did not start');
    assert.ok(await failed.locator('#loading').isVisible());
    await runUntil(failed, async () => await failed.locator('#keys').isVisible() || 'the line not shown', 'the line of a failed start');
  } finally {
    await browser.close();
  }
});

test('the page: the browser keeps no key the game takes, full screen by button, Alt+Enter and F11, a sharp centred 4:3 picture', async () => {
  const shots = shotsDir();
  const browser = await h.launchBrowser();
  try {
    for (const viewport of [{ width: 1280, height: 1024 }, { width: 800, height: 600 }]) {
      const page = await browser.newPage({ viewport });
      const errors = h.watchErrors(page);
      await page.goto(address());
      await runUntilScreen(page, path.join(menuSim.dir, 'menu.pgm'), 'the main menu', { stepMs: 200 });
      await page.screenshot({ path: path.join(shots, `menu-${viewport.width}x${viewport.height}.png`) });

      const box = await page.locator('#screen').boundingBox();
      const line = await page.locator('#line').boundingBox();
      assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `the picture ${box.width} x ${box.height} is 4:3`);
      assert.ok(Math.abs(box.x + box.width / 2 - viewport.width / 2) <= 1, 'the picture is centred');
      assert.ok(box.width >= viewport.width - 1 || box.height + line.height >= viewport.height - 30, 'the picture fills the tab');
      assert.ok(line.y >= box.y + box.height - 1 && line.y + line.height <= viewport.height + 1, 'the key line is under the picture');
      // Sharp: between two flat stretches of colour, across each edge of
      // the game's picture, at most one device pixel is a blend of the two;
      // a blurring scale would blend several.
      const edges = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const W = canvas.width, H = canvas.height;
        const data = canvas.getContext('2d').getImageData(0, 0, W, H).data;
        const source = window.zorbelkan.screen();
        const device = (x, y) => { const i = 4 * (y * W + x); return (data[i] << 16) | (data[i + 1] << 8) | data[i + 2]; };
        const counts = [0, 0, 0, 0];
        // Along one line of source pixels (attributes at(k), k < n), the device
        // pixels at(d) of the same line, scale device pixels a source pixel.
        // Only where the source line's two neighbours match it along the
        // whole stretch, so the device line reads the game's line alone.
        const walk = (n, at, scale, deviceAt, flatAcross) => {
          const runs = [];
          for (let k = 0; k < n;) {
            let e = k;
            while (e < n && at(e) === at(k)) e++;
            runs.push([k, e]);
            k = e;
          }
          for (let r = 0; r + 1 < runs.length; r++) {
            const [a0, a1] = runs[r], [b0, b1] = runs[r + 1];
            if (a1 - a0 < 4 || b1 - b0 < 4) continue;
            let flat = true;
            for (let k = a0; k < b1 && flat; k++) flat = flatAcross(k);
            if (!flat) continue;
            const from = Math.floor(((a0 + a1) / 2) * scale), to = Math.floor(((b0 + b1) / 2) * scale);
            const colorA = deviceAt(from), colorB = deviceAt(to);
            let blends = 0;
            for (let d = from; d <= to; d++) if (deviceAt(d) !== colorA && deviceAt(d) !== colorB) blends++;
            counts[Math.min(blends, 3)]++;
          }
        };
        for (let x = 1; x < 639; x++) {
          const dx = Math.floor((x + 0.5) * W / 640);
          walk(350, (y) => source[y * 640 + x], H / 350, (d) => device(dx, Math.min(d, H - 1)),
            (y) => source[y * 640 + x - 1] === source[y * 640 + x] && source[y * 640 + x + 1] === source[y * 640 + x]);
        }
        for (let y = 1; y < 349; y++) {
          const dy = Math.floor((y + 0.5) * H / 350);
          walk(640, (x) => source[y * 640 + x], W / 640, (d) => device(Math.min(d, W - 1), dy),
            (x) => source[(y - 1) * 640 + x] === source[y * 640 + x] && source[(y + 1) * 640 + x] === source[y * 640 + x]);
        }
        return counts;
      });
      const total = edges.reduce((a, b) => a + b, 0);
      console.log(`# ${viewport.width} x ${viewport.height}: edges with 0, 1, 2, 3+ blended device pixels: ${edges.join(', ')}`);
      assert.ok(total > 200, `${total} edges looked at`);
      // Two blends only where the picture is stretched by less than a
      // whole pixel (a device pixel between the same two game pixels' centres).
      assert.ok(edges[3] === 0 && edges[2] <= 0.3 * total, `blends at the edges: ${edges}`);

      // Keys the game takes are kept from the browser: F5 does not reload,
      // Backspace does not go back, F1, F3, arrows and Space do nothing of the browser's.
      await page.evaluate(() => {
        window.zorbelkanStayed = true;
        window.zorbelkanPrevented = {};
        window.addEventListener('keydown', (event) => { window.zorbelkanPrevented[event.key] = event.defaultPrevented; });
      });
      for (const key of ['F1', 'F3', 'F5', 'Backspace', 'ArrowDown', 'ArrowUp', 'PageDown', 'Space', 'F12', 'Shift']) await page.keyboard.press(key);
      await page.waitForTimeout(300);
      assert.equal(await page.evaluate(() => window.zorbelkanStayed), true, 'the page is still the same page');
      assert.deepEqual(await page.evaluate(() => window.zorbelkanPrevented), {
        F1: true, F3: true, F5: true, Backspace: true, ArrowDown: true, ArrowUp: true, PageDown: true, ' ': true,
        F12: false, Shift: false,
      });
      await page.keyboard.press('Escape');  // closes the instructions F1 opened
      await page.waitForTimeout(300);

      // The rows redrawn after each change add up to the picture drawn whole
      // (as after a change of size).
      const canvasDigest = () => page.evaluate(async () => {
        const canvas = document.getElementById('screen');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const digest = await crypto.subtle.digest('SHA-256', data);
        return `${canvas.width}x${canvas.height} ` + Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
      });
      const redrawnInParts = await canvasDigest();
      await page.setViewportSize({ width: viewport.width - 40, height: viewport.height - 40 });
      await page.waitForTimeout(200);
      assert.notEqual(await canvasDigest(), redrawnInParts, 'another size, another picture');
      await page.setViewportSize(viewport);
      await page.waitForTimeout(200);
      assert.equal(await canvasDigest(), redrawnInParts);

      if (viewport.width === 800) {
        const fullScreen = async (on, how) => runUntil(page,
          async () => (await page.evaluate(() => document.fullscreenElement?.id ?? null)) === (on ? 'stage' : null) || 'no',
          `full screen ${on ? 'on' : 'off'} by ${how}`, { timeoutMs: 5000 });
        await page.click('#full');
        await fullScreen(true, 'the button');
        await page.keyboard.press('F11');
        await fullScreen(false, 'F11');
        await page.keyboard.press('Alt+Enter');
        await fullScreen(true, 'Alt+Enter');
        await page.screenshot({ path: path.join(shots, 'fullscreen-800x600.png') });
        await page.keyboard.press('Alt+Enter');
        await fullScreen(false, 'Alt+Enter');
        // The button keeps no focus, so Enter went to the game: the menu bar is where the keys put it.
        assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
      }
      assert.deepEqual(errors, []);
      await page.close();
    }
  } finally {
    await browser.close();
  }
});

test('two tabs of the site: a table saved in one is in the other when the player comes back to it', async () => {
  const sim = h.runSim(['idle', 'key Down Enter', 'idle', 'shot menu-1.pgm', 'key Down Down Enter', 'idle', 'shot menu-2.pgm',
    'key Home Enter', 'idle', 'shot menu-3.pgm'], ['--seed', `${seed}`, '--date', date]);
  const browser = await h.launchBrowser();
  try {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    await context.clock.install();
    const [first, second] = [await context.newPage(), await context.newPage()];
    const errors = [...h.watchErrors(first), ...h.watchErrors(second)];
    const names = async (page) => (await h.gameState(page)).highScores.map((entry) => entry.playerName.replace(/[\s\0]+/g, '')).filter(Boolean);
    const fake = { fakeClock: true };
    for (const page of [first, second]) {
      await page.goto(address());
      await runUntilScreen(page, path.join(menuSim.dir, 'menu.pgm'), 'the main menu', { stepMs: 200, fakeClock: true });
    }
    const latest = Math.max(await first.evaluate(() => Date.now()), await second.evaluate(() => Date.now()));
    await context.clock.pauseAt(latest + 50);

    // An Advanced round with one block placed, lost, and the name saved.
    const playAndSave = async (page, name) => {
      for (const [n, keys] of [['ArrowDown', 'Enter'], ['ArrowDown', 'ArrowDown', 'Enter'], ['Home', 'Enter']].entries()) {
        for (const key of keys) await page.keyboard.press(key);
        await runUntilScreen(page, path.join(sim.dir, `menu-${n + 1}.pgm`), `${name}: the screen after ${keys.join(' ')}`, fake);
      }
      await page.keyboard.press('Enter');
      await runUntil(page, async () => (await h.gameState(page)).blocksOnBoard === 1 || 'no block', `${name}: the placement`, fake);
      await runUntil(page, async () => (await h.gameState(page)).highScores.some((entry) => entry.isNewEntry === 1) || 'playing',
        `${name}: the name entry`, { stepMs: 20000, fakeClock: true });
      await page.keyboard.type(name);
      await page.keyboard.press('Enter');
      await runUntil(page, async () => (await h.gameState(page)).round === 0 || 'saving', `${name}: the next game`, fake);
    };
    await playAndSave(first, 'ONE');
    assert.deepEqual(await names(first), ['ONE']);
    // The player turns to the other tab, which started before the save.
    await second.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
    await playAndSave(second, 'TWO');
    assert.deepEqual((await names(second)).sort(), ['ONE', 'TWO']);
    await first.reload();
    await runUntil(first, async () => (await names(first)).length === 2 || 'loading', 'the table after a reload', { stepMs: 100, fakeClock: true });
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    h.removeDir(sim.dir);
  }
});

test('storage: a stray stored record is skipped, and a store the browser refuses shows the write-protected box until a retry stores it', async () => {
  const keys = ['idle', 'key Down Enter', 'idle', 'key Down Down Enter', 'idle', 'key Home Enter', 'idle', 'key Enter', 'idle',
    'run 205', 'idle', 'type ONE', 'key Enter', 'idle', 'shot refused.pgm', 'key Enter', 'idle', 'run 3', 'state'];
  const sim = h.runSim(keys, ['--seed', `${seed}`, '--date', date, '--fail-file', 'sync:1:70']);
  const saved = JSON.parse(sim.replies.filter((line) => line.startsWith('{"level"')).at(-1));
  const browser = await h.launchBrowser();
  try {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    await context.clock.install();
    await h.refuseStoresOnWord(context);
    const page = await context.newPage();
    const errors = h.watchErrors(page);
    const fake = { fakeClock: true };
    const atTheMenu = (what) => runUntilScreen(page, path.join(menuSim.dir, 'menu.pgm'), what, { stepMs: 200, fakeClock: true });
    await page.goto(address());
    await atTheMenu('the main menu');
    await page.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('/zorbelkan');
      open.onsuccess = () => {
        const transaction = open.result.transaction(['FILE_DATA'], 'readwrite');
        transaction.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33206, contents: null }, '/zorbelkan/stray');
        transaction.oncomplete = () => { open.result.close(); resolve(); };
        transaction.onerror = () => reject(transaction.error);
      };
    }));
    await page.reload();
    await atTheMenu('the main menu after the stray record');
    assert.equal(await page.locator('#note').isVisible(), false, 'no note: the scores are kept');
    assert.equal(await page.evaluate(() => zorbelkanPage.keepsScores), true);

    await context.clock.pauseAt(await page.evaluate(() => Date.now() + 50));
    for (const key of ['ArrowDown', 'Enter']) await page.keyboard.press(key);
    await runUntil(page, async () => (await h.gameState(page)).level === 1 || 'menu', 'the level menu', fake);
    await page.waitForTimeout(100);
    await page.clock.runFor(500);
    for (const key of ['ArrowDown', 'ArrowDown', 'Enter']) await page.keyboard.press(key);
    await runUntil(page, async () => (await h.gameState(page)).level === 3 || 'Novice', 'Advanced', fake);
    await page.clock.runFor(1000);
    for (const key of ['Home', 'Enter']) await page.keyboard.press(key);
    await runUntil(page, async () => (await h.gameState(page)).round === 1 || 'menu', 'the round', fake);
    await page.clock.runFor(3000);
    await page.keyboard.press('Enter');
    await runUntil(page, async () => (await h.gameState(page)).blocksOnBoard === 1 || 'no block', 'the placement', fake);
    await runUntil(page, async () => (await page.evaluate(() => window.zorbelkan.typingName())) || 'playing', 'the name entry', { stepMs: 20000, fakeClock: true });
    await page.evaluate(() => { window.zorbelkanStorageFull = true; });
    await page.keyboard.type('ONE');
    await page.keyboard.press('Enter');
    await runUntilScreen(page, path.join(sim.dir, 'refused.pgm'), 'the write-protected box', fake);
    assert.match(await page.locator('#note').textContent(), /refused to store the scores/);
    await page.evaluate(() => { window.zorbelkanStorageFull = false; });
    await page.keyboard.press('Enter');
    await runUntil(page, async () => (await h.gameState(page)).round === 0 || 'saving', 'the next game', fake);
    await page.reload();
    await runUntil(page, async () => (await h.gameState(page)).highScores[0].playerName.startsWith('ONE') || 'empty', 'the stored table', { stepMs: 100, fakeClock: true });
    assert.equal((await h.gameState(page)).highScores[0].entryScore, saved.highScores[0].entryScore);
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    h.removeDir(sim.dir);
  }
});

test('the symbols box and F9 follow each other and outlive a reload; a gamepad, once asked for, plays as the keys do', async () => {
  const sim = h.runSim(['idle', 'key Enter', 'idle', 'key Right Enter Right', 'idle', 'shot pad.pgm', 'state'],
    ['--seed', `${seed}`, '--date', date, '--symbols']);
  const played = JSON.parse(sim.replies.find((line) => line.startsWith('{"level"')));
  assert.equal(played.blocksOnBoard, 1);
  const profile = h.makeTempDir('zorbelkan-profile-');
  let context = await h.launchWithProfile(profile, { width: 1024, height: 768 });
  try {
    await context.clock.install();
    // One standard gamepad, its buttons and sticks set by the test.
    await context.addInitScript(() => {
      const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
      window.testPad = { index: 0, id: 'test pad', connected: true, mapping: 'standard', buttons, axes: [0, 0, 0, 0] };
      // What the page asks of the browser's gamepads: each ask keeps the browser polling them.
      window.padAsks = 0;
      navigator.getGamepads = () => { window.padAsks++; return [window.testPad]; };
      const listen = window.addEventListener;
      window.addEventListener = function (type, ...rest) {
        if (type === 'gamepadconnected') window.padAsks++;
        return listen.call(this, type, ...rest);
      };
    });
    let page = context.pages()[0] || await context.newPage();
    const errors = h.watchErrors(page);
    const fake = { fakeClock: true };
    const state = () => h.gameState(page);
    const box = () => page.evaluate(() => document.getElementById('symbols').checked);
    await page.goto(address());
    await runUntilScreen(page, path.join(menuSim.dir, 'menu.pgm'), 'the main menu', { stepMs: 200, fakeClock: true });
    assert.equal(await box(), false, 'off unless asked for');
    assert.equal((await state()).symbolsOn, 0);

    await page.click('#symbols');
    await runUntil(page, async () => (await state()).symbolsOn === 1 || 'off', 'the box switches the symbols on', fake);
    assert.equal(await page.evaluate(() => document.activeElement.id), '', 'the box keeps no focus');
    await page.keyboard.press('F9');
    await runUntil(page, async () => (await box()) === false || 'ticked', 'F9 unticks the box', fake);
    assert.equal((await state()).symbolsOn, 0);
    await page.keyboard.press('F9');
    await runUntil(page, async () => (await box()) === true || 'not ticked', 'F9 ticks the box', fake);

    // Kept: after a reload the game starts with them.
    await page.reload();
    await runUntilScreen(page, path.join(menuSim.dir, 'menu.pgm'), 'the main menu again', { stepMs: 200, fakeClock: true });
    assert.equal(await box(), true);
    assert.equal((await state()).symbolsOn, 1);

    // The gamepad: until the player asks for one the page neither listens nor asks.
    assert.equal(await page.evaluate(() => window.padAsks), 0, 'no gamepad asked for');
    assert.equal(await page.locator('#padOn').isChecked(), false);
    await page.click('#padOn');
    // A starts, the D-pad moves, A places; the round as the sim's with --symbols.
    await page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));
    const tap = async (button, what) => {
      await page.evaluate((b) => { window.testPad.buttons[b].pressed = true; window.testPad.buttons[b].value = 1; }, button);
      await page.clock.runFor(50);
      await page.evaluate((b) => { window.testPad.buttons[b].pressed = false; window.testPad.buttons[b].value = 0; }, button);
      await page.clock.runFor(50);
      console.log(`# gamepad ${what}`);
    };
    await tap(0, 'A at the menu');
    await runUntil(page, async () => (await state()).round === 1 || 'menu', 'A starts a game', fake);
    await runUntil(page, async () => (await state()).columnCursor === 1 || 'banner', 'the round begins', fake);
    await page.clock.runFor(3000);  // the banner
    await tap(15, 'Right');
    await tap(0, 'A');
    await tap(15, 'Right');
    // The board and the candidates as the sim shows them (the timer has run on meanwhile).
    const board = (screen) => screen.subarray(20 * 640, 276 * 640);
    const want = board(h.readPgm(path.join(sim.dir, 'pad.pgm')));
    await runUntil(page, async () => {
      const shown = board(await h.gameScreen(page));
      let differ = 0;
      for (let i = 0; i < want.length; i++) differ += shown[i] !== want[i] ? 1 : 0;
      return differ === 0 || `${differ} attributes of the board differ`;
    }, 'the round after Right, A, Right', fake);
    const got = await state();
    assert.deepEqual([got.columnCursor, got.blocksOnBoard, got.symbolsOn], [played.columnCursor, 1, 1]);
    // Drift: a stick resting a little off centre moves nothing.
    await page.evaluate(() => { window.testPad.axes[0] = 0.3; window.testPad.axes[1] = -0.3; });
    await page.clock.runFor(2000);
    assert.equal((await state()).columnCursor, played.columnCursor);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    h.removeDir(profile);
    h.removeDir(sim.dir);
  }
});
