// The browser's rows of `make bench`, measured in one run by turns against a
// page that only draws a canvas: first frame (and, to show what the script's
// arrival and compiling alone cost, that of the canvas page with a script of
// the game's, compiled but not run), bytes of a first and a second visit,
// and the browser's CPU and wake-ups (all its processes) at the menu and in
// a round (the canvas page then draws at each tick of the game's
// clock, as the round's timer does). Prints one line per row:
// measure<TAB>value<TAB>target<TAB>verdict. A verdict is "met" or "MISSED"
// when every turn says so, "inside-the-noise" when the turns disagree.
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import * as h from './harness.mjs';

const turns = Number(process.env.BENCH_WEB_TURNS || 5);
const cpuTurns = Number(process.env.BENCH_WEB_CPU_TURNS || 3);
const seconds = Number(process.env.BENCH_CPU_SECONDS || 5);

// The canvas-only page, served beside the site so that both come from one
// server. window.tick() starts it drawing a strip at each tick of the game's
// clock (1193182 / 65536 a second), a new colour each time, as a round's timer.
const blankDir = h.makeTempDir('zorbelkan-blank-');
writeFileSync(path.join(blankDir, 'index.html'), `<!doctype html><canvas id="c" width="640" height="480"></canvas><script>
const c = document.getElementById('c').getContext('2d'); c.fillStyle = '#a00'; c.fillRect(0, 0, 640, 350);
requestAnimationFrame(() => performance.mark('zorbelkan-first-frame'));
let n = 0;
window.tick = () => { c.fillStyle = n++ % 2 ? '#a00' : '#0a0'; c.fillRect(0, 330, 640, 20); setTimeout(window.tick, 65536000 / 1193182); };
</script>`);

// The same canvas page with a script as large as the game's: the game's own
// script, compiled as the game's is but never run. It shows how much of the
// first frame's cost is the script's arrival and compiling alone.
const scriptDir = h.makeTempDir('zorbelkan-script-');
writeFileSync(path.join(scriptDir, 'index.html'), '<!doctype html><canvas id="c" width="640" height="480"></canvas><script src="page.js"></script>');
writeFileSync(path.join(scriptDir, 'page.js'), `//# allFunctionsCalledOnLoad
const c = document.getElementById('c').getContext('2d'); c.fillStyle = '#a00'; c.fillRect(0, 0, 640, 350);
requestAnimationFrame(() => performance.mark('zorbelkan-first-frame'));
if (window.neverSet) {
${readFileSync(path.join(h.siteDir, 'zorbelkan.js'), 'utf8')}
}
`);

// Context switches of the browsers this process started, all threads.
function wakeUps() {
  const parent = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'latin1');
      parent.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* gone */ }
  }
  let total = 0;
  for (const pid of parent.keys()) {
    let mine = false;
    for (let p = parent.get(pid); p; p = parent.get(p)) if (p === process.pid) { mine = true; break; }
    if (!mine) continue;
    try {
      for (const task of readdirSync(`/proc/${pid}/task`)) {
        const status = readFileSync(`/proc/${pid}/task/${task}/status`, 'latin1');
        total += Number(/\nvoluntary_ctxt_switches:\s+(\d+)/.exec(status)[1]) + Number(/nonvoluntary_ctxt_switches:\s+(\d+)/.exec(status)[1]);
      }
    } catch { /* gone */ }
  }
  return total;
}

const median = (values) => { const v = [...values].sort((a, b) => a - b); return v[Math.floor((v.length - 1) / 2)]; };
// Every turn's verdict alike, or the turns disagree.
function verdict(passes) {
  if (passes.every(Boolean)) return 'met';
  return passes.some(Boolean) ? 'inside-the-noise' : 'MISSED';
}

async function firstFrame(page) {
  return page.evaluate(async () => {
    for (let i = 0; i < 1000; i++) {
      const mark = performance.getEntriesByName('zorbelkan-first-frame')[0];
      if (mark) return mark.startTime;
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
    return null;
  });
}

// The browser's processes over the bench's seconds: % of one core, wake-ups a second.
async function measure(page) {
  const cpu = h.processTreeCpuSeconds(), wakes = wakeUps();
  await page.waitForTimeout(seconds * 1000);
  return { cpu: (h.processTreeCpuSeconds() - cpu) / seconds * 100, wakes: (wakeUps() - wakes) / seconds };
}

// A first visit in a fresh browser: the first frame only.
async function visit(base) {
  const browser = await h.launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
    await page.goto(base);
    return await firstFrame(page);
  } finally {
    await browser.close();
  }
}

// The game waiting at the main menu (its title has run out), then in a round
// (Level, Advanced, Start, past "Round 1") with its timer running.
async function gameCosts(base) {
  const browser = await h.launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
    await page.goto(base);
    await page.waitForTimeout(10000);
    const menu = await measure(page);
    for (const keys of [['ArrowDown', 'Enter'], ['ArrowDown', 'ArrowDown', 'Enter'], ['Home', 'Enter']]) {
      for (const key of keys) await page.keyboard.press(key);
      await page.waitForTimeout(500);
    }
    let state = await h.gameState(page);
    for (let i = 0; i < 100 && !(state.round === 1 && state.roundStartTime > 0); i++) {
      await page.waitForTimeout(100);
      state = await h.gameState(page);
    }
    if (state.round !== 1 || state.level !== 3 || !(state.roundStartTime > 0)) throw new Error(`no round: ${JSON.stringify({ round: state.round, level: state.level })}`);
    await page.waitForTimeout(1000);
    const round = await measure(page);
    if ((await h.gameState(page)).timeLeft >= state.timeLeft) throw new Error('the round\'s time did not run');
    return { menu, round };
  } finally {
    await browser.close();
  }
}

async function canvasCosts(base) {
  const browser = await h.launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
    await page.goto(base);
    await page.waitForTimeout(1000);
    const idle = await measure(page);
    await page.evaluate(() => window.tick());
    await page.waitForTimeout(1000);
    const ticking = await measure(page);
    return { idle, ticking };
  } finally {
    await browser.close();
  }
}

// What a server that sends the site's precompressed copies (the README's
// way to serve it) sends for these files: each one's .gz beside it.
function gzippedSize(paths) {
  let total = 0;
  for (const name of paths) {
    const file = path.join(h.siteDir, name === '/' ? 'index.html' : name.slice(1));
    for (const copy of [`${file}.gz`, file]) {
      try {
        total += statSync(copy).size;
        break;
      } catch { /* no such copy (a 404 is no file of the site) */ }
    }
  }
  return total;
}

// Bytes from the network, first and second visit, in one profile.
async function visitBytes(base) {
  const profile = h.makeTempDir('zorbelkan-bench-profile-');
  const context = await h.launchWithProfile(profile, { width: 1024, height: 768 });
  try {
    const page = context.pages()[0] || await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    let bytes = 0;
    const fetched = new Set();
    cdp.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
    cdp.on('Network.responseReceived', (event) => { fetched.add(new URL(event.response.url).pathname); });
    await page.goto(base);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });
    await page.waitForTimeout(1000);
    const first = bytes;
    const firstGzipped = gzippedSize(fetched);
    let fromNetwork = 0;
    page.on('response', async (response) => {
      if (!response.fromServiceWorker()) fromNetwork += (await response.body().catch(() => Buffer.alloc(0))).length;
    });
    await page.reload();
    await page.waitForTimeout(2000);
    return { first, firstGzipped, second: fromNetwork };
  } finally {
    await context.close();
    h.removeDir(profile);
  }
}

const site = await h.serveSite();
const blank = await h.serveSite(blankDir);
const scripted = await h.serveSite(scriptDir);
try {
  const row = (...cells) => console.log(cells.join('\t'));
  const game = [], canvas = [], script = [];
  for (let i = 0; i < turns; i++) {
    game.push(await visit(`${site.base}?seed=7`));
    canvas.push(await visit(blank.base));
    script.push(await visit(scripted.base));
  }
  const gameFirst = median(game), canvasFirst = median(canvas);
  const ratios = game.map((g, i) => g / canvas[i]);
  const scriptRatios = script.map((g, i) => g / canvas[i]);
  row(`browser: first frame, median of ${turns} (canvas-only page)`, `${gameFirst.toFixed(0)} ms (${canvasFirst.toFixed(0)} ms)`, '', '');
  row(`  first frame : canvas-only page, turn by turn ${ratios.map((r) => r.toFixed(2)).join(' ')}`, (gameFirst / canvasFirst).toFixed(2), '<= 1.50',
    verdict(ratios.map((r) => r <= 1.5)));
  row(`  the canvas page with the game's script compiled, not run (${median(script).toFixed(0)} ms) : canvas-only page, turn by turn ${scriptRatios.map((r) => r.toFixed(2)).join(' ')}`,
    (median(script) / canvasFirst).toFixed(2), '', '');
  const bytes = await visitBytes(site.base);
  row('  bytes of a first visit (as served, uncompressed)', `${(bytes.first / 1024).toFixed(0)} KB`, '', '');
  row('  bytes of a first visit, as its precompressed .gz copies', `${(bytes.firstGzipped / 1024).toFixed(0)} KB`, '<= 130 KB',
    bytes.firstGzipped <= 130 * 1024 ? 'met' : 'MISSED');
  row('  bytes of a second visit from the network', `${bytes.second}`, '0', bytes.second === 0 ? 'met' : 'MISSED');

  const games = [], canvases = [];
  for (let i = 0; i < cpuTurns; i++) {
    games.push(await gameCosts(`${site.base}?seed=7`));
    canvases.push(await canvasCosts(blank.base));
  }
  const mid = (list, pick) => median(list.map(pick));
  const cpu = (v) => `${v.toFixed(1)} %`, wakes = (v) => `${v.toFixed(0)}/s`;
  // At the menu: within twice the canvas page at rest.
  for (const [what, key, show] of [['CPU', 'cpu', cpu], ['wake-ups', 'wakes', wakes]]) {
    const menu = mid(games, (g) => g.menu[key]), rest = mid(canvases, (c) => c.idle[key]);
    row(`  ${what} at the main menu, all processes, median of ${cpuTurns} (canvas page at rest)`, `${show(menu)} (${show(rest)})`, '<= 2 x',
      verdict(games.map((g, i) => g.menu[key] <= 2 * Math.max(canvases[i].idle[key], key === 'cpu' ? 0.1 : 1))));
  }
  // In a round: within twice the game at the menu plus what the clock's
  // ticks cost the canvas page (ticking less resting).
  for (const [what, key, show] of [['CPU', 'cpu', cpu], ['wake-ups', 'wakes', wakes]]) {
    const round = mid(games, (g) => g.round[key]);
    const ticks = mid(canvases, (c) => Math.max(0, c.ticking[key] - c.idle[key]));
    const menu = mid(games, (g) => g.menu[key]);
    row(`  ${what} in a round, all processes (menu + the canvas page's ticks)`, `${show(round)} (${show(menu)} + ${show(ticks)})`, '<= 2 x',
      verdict(games.map((g, i) => g.round[key] <= 2 * (g.menu[key] + Math.max(0, canvases[i].ticking[key] - canvases[i].idle[key])))));
  }
} finally {
  await site.stop();
  await blank.stop();
  await scripted.stop();
  h.removeDir(blankDir);
  h.removeDir(scriptDir);
}
