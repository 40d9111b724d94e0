// The site as an installable app that plays offline: kept by its service
// worker after the first visit, served from there on the next (nothing from
// the network), started with the server gone and the browser offline, and
// replaced by a new build only at the reload the page offers.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import * as h from './harness.mjs';

const { seed, date } = h;

// The real clock flows until check() holds.
const runUntil = (page, check, what, timeoutMs = 30000) => h.runUntil(page, check, what, { stepMs: 100, timeoutMs });

test('offline: installable, a second visit fetches nothing, the game plays with the server gone, and a new build comes at the reload the page offers', async () => {
  const sim = h.runSim(['idle', 'shot menu.pgm'], ['--seed', `${seed}`, '--date', date]);
  const menu = h.readPgm(path.join(sim.dir, 'menu.pgm'));
  h.removeDir(sim.dir);
  // A copy of the site, which the test turns into a new build.
  const site = h.makeTempDir('zorbelkan-site-');
  cpSync(h.siteDir, site, { recursive: true });
  const profile = h.makeTempDir('zorbelkan-profile-');
  let server = await h.serveSite(site);
  const context = await h.launchWithProfile(profile, { width: 800, height: 600 });
  try {
    const page = context.pages()[0] || await context.newPage();
    const errors = h.watchErrors(page);
    const address = `${server.base}?seed=${seed}&date=${date}`;
    const atTheMenu = async () => {
      const screen = await h.gameScreen(page);
      let differ = 0;
      for (let i = 0; i < menu.length; i++) differ += screen[i] !== menu[i] ? 1 : 0;
      return differ === 0 || `${differ} attributes differ`;
    };
    await page.goto(address);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });

    // Installable: Chromium names no reason against it.
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = JSON.parse(readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    assert.deepEqual(manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`), ['192x192 any', '512x512 any', '512x512 maskable']);

    // The second visit: every file from the worker's cache.
    const responses = [];
    page.on('response', (response) => responses.push(response));
    await page.reload();
    await runUntil(page, atTheMenu, 'the main menu on the second visit');
    const fromNetwork = responses.filter((response) => !response.fromServiceWorker()).map((response) => response.url());
    assert.deepEqual(fromNetwork, [], 'fetched from the network');
    assert.ok(responses.length >= 4, `${responses.length} files`);

    // No server, no network: the game starts and plays.
    const port = server.port;
    await server.stop();
    await context.setOffline(true);
    await page.reload();
    await runUntil(page, atTheMenu, 'the main menu offline');
    await page.keyboard.press('Enter');
    await runUntil(page, async () => (await h.gameState(page)).round === 1 || 'menu', 'a round offline');

    // A new build on the same server: the page keeps the old one and offers the new.
    await context.setOffline(false);
    writeFileSync(path.join(site, 'index.html'), readFileSync(path.join(site, 'index.html'), 'utf8').replace('</body>', '<!-- the next build --></body>'));
    const worker = readFileSync(path.join(site, 'sw.js'), 'utf8');
    const build = /const kBuild = '(\w+)'/.exec(worker)[1];
    writeFileSync(path.join(site, 'sw.js'), worker.replace(build, `${build}next`));
    server = await h.serveSite(site, port);
    await page.reload();
    await runUntil(page, async () => (await page.locator('#update').isVisible()) || 'no offer', 'the offer of the new version');
    assert.equal(await page.evaluate(() => document.documentElement.outerHTML.includes('the next build')), false, 'still the old build');
    assert.equal(await page.locator('#update').textContent(), 'A new version is ready: reload');
    await page.click('#update');
    await runUntil(page, async () => (await page.evaluate(() => document.documentElement.outerHTML.includes('the next build'))) || 'old', 'the new build');
    await runUntil(page, atTheMenu, 'the main menu of the new build');
    assert.deepEqual(await page.evaluate(() => caches.keys()), [`zorbelkan-${build}next`], 'only the new build is kept');
    assert.deepEqual(errors.filter((error) => !error.includes('ERR_INTERNET_DISCONNECTED')), []);
  } finally {
    await context.close();
    await server.stop();
    h.removeDir(profile);
    h.removeDir(site);
  }
});
