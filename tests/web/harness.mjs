// What the browser tests share: the site served on 127.0.0.1, Debian's
// Chromium driven by playwright-core, and the sim for the same game.
import { spawn, execFileSync } from 'node:child_process';
import assert from 'node:assert/strict';
import { accessSync, constants, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, '..', '..');
export const siteDir = path.resolve(process.env.WEB_SITE_DIR || path.join(sourceDir, 'build-web', 'site'));
export const buildDir = path.resolve(process.env.BUILD_DIR || path.join(sourceDir, 'build'));

// The game the tests play, in the browser and in the sim alike.
export const seed = 7;
export const date = '12-24-2026';

// The browser: ZORBELKAN_CHROMIUM, else Debian's chromium (or its headless
// shell) on PATH. Never one downloaded.
export function chromiumPath() {
  if (process.env.ZORBELKAN_CHROMIUM) return process.env.ZORBELKAN_CHROMIUM;
  for (const name of ['chromium', 'chromium-headless-shell']) {
    for (const dir of (process.env.PATH || '').split(':')) {
      const candidate = path.join(dir || '.', name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no Chromium found: install Debian\'s chromium or set ZORBELKAN_CHROMIUM');
}

// Without these Chromium keeps trying hosts that it cannot reach.
const quietArgs = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--no-default-browser-check', '--autoplay-policy=user-gesture-required'];

// Chromium's sandbox cannot run as root; for anyone else it stays on.
const chromiumSandbox = process.getuid?.() !== 0;

export async function launchBrowser() {
  return chromium.launch({ executablePath: chromiumPath(), args: quietArgs, chromiumSandbox });
}

// A browser with a profile folder of its own, so that its IndexedDB outlives a restart.
export async function launchWithProfile(profileDir, viewport) {
  return chromium.launchPersistentContext(profileDir, { executablePath: chromiumPath(), args: quietArgs, chromiumSandbox, viewport });
}

export function makeTempDir(prefix) {
  return mkdtempSync(path.join(tmpdir(), prefix));
}

export function removeDir(dir) {
  rmSync(dir, { recursive: true, force: true });
}

// python3 -m http.server on 127.0.0.1 (a free port unless one is given) for
// the site's folder (or another); resolves to its base address.
export function serveSite(dir = siteDir, port = 0) {
  statSync(path.join(dir, 'index.html'));
  const server = spawn('python3', ['-u', '-m', 'http.server', `${port}`, '--bind', '127.0.0.1', '--directory', dir],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    let said = '';
    const onData = (chunk) => {
      said += chunk;
      const match = /port (\d+)/.exec(said);
      if (match) {
        server.stdout.off('data', onData);
        const stopped = new Promise((done) => server.once('exit', done));
        resolve({ base: `http://127.0.0.1:${match[1]}/`, port: Number(match[1]), stop: () => { server.kill(); return stopped; } });
      }
    };
    server.stdout.on('data', onData);
    server.once('exit', (code) => reject(new Error(`the HTTP server ended (${code}): ${said}`)));
    setTimeout(() => reject(new Error('the HTTP server did not start')), 10000);
  });
}

// Collects the page's errors and error lines on its console.
export function watchErrors(page) {
  const errors = [];
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console error: ${message.text()}`);
  });
  page.on('requestfailed', (request) => errors.push(`request failed: ${request.url()}`));
  return errors;
}

// Runs the sim on a script in a fresh folder holding zobl.fnt; gives its
// reply lines and the folder (for shots it wrote).
export function runSim(script, args = []) {
  const dir = makeTempDir('zorbelkan-sim-');
  execFileSync('cp', [path.join(sourceDir, 'data', 'zobl.fnt'), dir]);
  const out = execFileSync(path.join(buildDir, 'zorbelkan-sim'), args, { cwd: dir, input: script.join('\n') + '\n' });
  return { replies: out.toString().trim().split('\n'), dir };
}

// The attributes of a binary PGM shot of the sim.
export function readPgm(file) {
  const bytes = readFileSync(file);
  const header = 'P5\n640 350\n15\n';
  if (bytes.subarray(0, header.length).toString('latin1') !== header) throw new Error(`${file}: not the sim's PGM`);
  return bytes.subarray(header.length);
}

// The game's state and screen; they fail while the game is still loading.
export async function gameState(page) {
  const json = await page.evaluate(() => window.zorbelkan.state());
  if (json === null) throw new Error('the game is still loading');
  return JSON.parse(json);
}

export async function gameScreen(page) {
  const base64 = await page.evaluate(() => {
    const bytes = window.zorbelkan.screen();
    if (bytes === null) return null;
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return btoa(text);
  });
  if (base64 === null) throw new Error('the game is still loading');
  return Buffer.from(base64, 'base64');
}

// CPU seconds (user and system) used so far by the browsers this process
// started and all their children, from /proc.
export function processTreeCpuSeconds() {
  const parents = new Map();
  const cpu = new Map();
  const ticksPerSecond = 100;
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${name}/stat`, 'latin1');
    } catch {
      continue;
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(Number(name), Number(fields[1]));
    cpu.set(Number(name), (Number(fields[11]) + Number(fields[12])) / ticksPerSecond);
  }
  let total = 0;
  for (const [pid, seconds] of cpu) {
    for (let p = parents.get(pid); p; p = parents.get(p)) {
      if (p === process.pid) {
        total += seconds;
        break;
      }
    }
  }
  return total;
}

// Screenshots of the tests (and of their failures), beside the site.
export function shotsDir() {
  const dir = path.join(path.dirname(siteDir), 'screenshots');
  mkdirSync(dir, { recursive: true });
  return dir;
}

// Lets the page's clock run (a fake one by stepMs, or the real one flowing)
// until check() holds (true; anything else says what it saw); gives up after
// timeoutMs of real time with a screenshot of the page (shotPrefix and what
// name it).
export async function runUntil(page, check, what, { stepMs = 50, timeoutMs = 30000, fakeClock = false, shotPrefix = 'failed-' } = {}) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    let result;
    try {
      result = await check();
    } catch (error) {
      result = error.message;
    }
    if (result === true) return;
    if (Date.now() > end) {
      await page.screenshot({ path: path.join(shotsDir(), `${shotPrefix}${what.replace(/\W+/g, '-')}.png`) }).catch(() => {});
      assert.fail(`${what}: not reached (${result || 'no'})`);
    }
    if (fakeClock) await page.clock.runFor(stepMs);
    await page.waitForTimeout(fakeClock ? 5 : stepMs);
  }
}

// On the fake clock: the title left to run its course, a game started with
// three Enters and ended by Esc and Yes, until the page offers "Play again".
export async function playAndQuitGame(page, options) {
  await page.clock.runFor(12000);
  for (const key of ['Enter', 'Enter', 'Enter', 'Escape', 'y']) {
    await page.keyboard.press(key);
    await page.clock.runFor(key === 'Enter' ? 3000 : 500);
  }
  await runUntil(page, async () => (await page.isVisible('#again')) || 'playing', 'the end of the game', options);
}

// The attributes that differ between two screens (224,000 each), the first
// few named; '' when the screens are the same.
export function screenDifference(got, want) {
  assert.equal(got.length, 640 * 350, 'the screen has 224,000 attributes');
  let count = 0;
  const first = [];
  for (let i = 0; i < want.length; i++) {
    if (got[i] === want[i]) continue;
    if (first.length < 5) first.push(`(${i % 640},${Math.floor(i / 640)}) ${got[i]} not ${want[i]}`);
    count++;
  }
  return count === 0 ? '' : `${count} attributes differ: ${first.join('; ')}`;
}

// Every tone the pages of a browser context start, as frequency and length,
// in window.zorbelkanTones; window.zorbelkanAudio is the page's audio once it
// starts one, and window.zorbelkanAudioRan says that it has run.
export function recordTones(context) {
  return context.addInitScript(() => {
    window.zorbelkanTones = [];
    const create = AudioContext.prototype.createOscillator;
    AudioContext.prototype.createOscillator = function () {
      window.zorbelkanAudio = this;
      const wave = create.call(this);
      const start = wave.start.bind(wave), stop = wave.stop.bind(wave);
      let begin = 0;
      wave.start = (at) => { begin = at; start(at); };
      wave.stop = (at) => { window.zorbelkanTones.push({ hz: wave.frequency.value, seconds: at - begin }); stop(at); };
      return wave;
    };
    window.AudioContext = class extends AudioContext {
      constructor(...options) {
        super(...options);
        window.zorbelkanAudio = this;
        const noteRunning = () => { if (this.state === 'running') window.zorbelkanAudioRan = true; };
        noteRunning();
        this.addEventListener('statechange', noteRunning);
      }
    };
  });
}

// The game's state without the clock's readings, which differ between runs.
export function withoutClockTimes(state) {
  const { roundStartTime, pauseStartTime, pauseEndTime, ...rest } = state;
  return rest;
}

// A full storage at the test's word (window.zorbelkanStorageFull): each store
// aborts after its writes, as a QuotaExceededError aborts it; the stores
// refused are counted in window.zorbelkanRefused.
export function refuseStoresOnWord(context) {
  return context.addInitScript(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      const request = put.apply(this, args);
      const transaction = this.transaction;
      if (window.zorbelkanStorageFull) {
        window.zorbelkanRefused = (window.zorbelkanRefused || 0) + 1;
        request.addEventListener('success', () => { try { transaction.abort(); } catch { /* done */ } });
      }
      return request;
    };
  });
}
