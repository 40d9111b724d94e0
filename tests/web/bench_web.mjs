// The browser's rows of `make bench`, measured in one run by turns against a
// page that only draws a canvas: first frame, bytes of a first and a second
// visit, and the browser's CPU and wake-ups (all its processes) at the menu.
// Prints one line per row: measure<TAB>value<TAB>target<TAB>verdict.
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import * as h from './harness.mjs';

const turns = Number(process.env.BENCH_WEB_TURNS || 5);
const seconds = Number(process.env.BENCH_CPU_SECONDS || 5);

// The canvas-only page, served beside the site so that both come from one server.
const blankDir = h.makeTempDir('zorbelkan-blank-');
writeFileSync(path.join(blankDir, 'index.html'), `<!doctype html><canvas id="c" width="640" height="480"></canvas><script>
const c = document.getElementById('c').getContext('2d'); c.fillStyle = '#a00'; c.fillRect(0, 0, 640, 350);
requestAnimationFrame(() => performance.mark('zorbelkan-first-frame'));</script>`);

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

async function visit(base, { waitMenu }) {
  const browser = await h.launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
    await page.goto(base);
    const first = await page.evaluate(async () => {
      for (let i = 0; i < 1000; i++) {
        const mark = performance.getEntriesByName('zorbelkan-first-frame')[0];
        if (mark) return mark.startTime;
        await new Promise((resolve) => setTimeout(resolve, 5));
      }
      return null;
    });
    if (waitMenu) await page.waitForTimeout(10000);  // the title runs out, the worker keeps the site
    else await page.waitForTimeout(1000);
    const cpu = h.processTreeCpuSeconds(), wakes = wakeUps();
    await page.waitForTimeout(seconds * 1000);
    return { first, cpu: (h.processTreeCpuSeconds() - cpu) / seconds * 100, wakes: (wakeUps() - wakes) / seconds };
  } finally {
    await browser.close();
  }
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
    cdp.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
    await page.goto(base);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });
    await page.waitForTimeout(1000);
    const first = bytes;
    let fromNetwork = 0;
    page.on('response', async (response) => {
      if (!response.fromServiceWorker()) fromNetwork += (await response.body().catch(() => Buffer.alloc(0))).length;
    });
    await page.reload();
    await page.waitForTimeout(2000);
    return { first, second: fromNetwork };
  } finally {
    await context.close();
    h.removeDir(profile);
  }
}

const site = await h.serveSite();
const blank = await h.serveSite(blankDir);
try {
  const game = [], canvas = [];
  for (let i = 0; i < turns; i++) {
    game.push(await visit(`${site.base}?seed=7`, { waitMenu: i === 0 }));
    canvas.push(await visit(blank.base, { waitMenu: false }));
  }
  const gameFirst = median(game.map((v) => v.first)), canvasFirst = median(canvas.map((v) => v.first));
  const ratio = gameFirst / canvasFirst;
  const bytes = await visitBytes(site.base);
  const row = (...cells) => console.log(cells.join('\t'));
  row(`browser: first frame, median of ${turns} (canvas-only page)`, `${gameFirst.toFixed(0)} ms (${canvasFirst.toFixed(0)} ms)`, '', '');
  row('  first frame : canvas-only page', ratio.toFixed(2), '<= 1.50', ratio <= 1.5 ? 'met' : 'MISSED');
  row('  bytes of a first visit (as served, uncompressed)', `${(bytes.first / 1024).toFixed(0)} KB`, '', '');
  row('  bytes of a second visit from the network', `${bytes.second}`, '0', bytes.second === 0 ? 'met' : 'MISSED');
  const menu = game[0], blankPage = canvas[0];
  row(`  CPU at the main menu, all processes (canvas-only page)`, `${menu.cpu.toFixed(1)} % (${blankPage.cpu.toFixed(1)} %)`, '<= 2 x', menu.cpu <= 2 * Math.max(blankPage.cpu, 0.1) ? 'met' : 'MISSED');
  row(`  wake-ups at the main menu, all threads (canvas-only page)`, `${menu.wakes.toFixed(0)} (${blankPage.wakes.toFixed(0)}) a second`, '<= 2 x', menu.wakes <= 2 * blankPage.wakes ? 'met' : 'MISSED');
} finally {
  await site.stop();
  await blank.stop();
  h.removeDir(blankDir);
}
