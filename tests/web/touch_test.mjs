// The browser build on a phone: a 390 x 844 touch screen with no keyboard,
// played by taps on the picture, the buttons beside it and the name field,
// each step checked against the sim given the keys the taps stand for.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import * as h from './harness.mjs';

const seed = 7;
const date = '12-24-2026';
const phone = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
let server;

before(async () => { server = await h.serveSite(); });
after(() => server?.stop());

function shotsDir() {
  const dir = path.join(path.dirname(h.siteDir), 'screenshots');
  mkdirSync(dir, { recursive: true });
  return dir;
}

function differences(got, want, from = 0, to = 350) {
  let count = 0;
  for (let i = from * 640; i < to * 640; i++) if (got[i] !== want[i]) count++;
  return count;
}

async function runUntil(page, check, what, stepMs = 50, timeoutMs = 30000) {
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
      await page.screenshot({ path: path.join(shotsDir(), `failed-touch-${what.replace(/\W+/g, '-')}.png`) });
      assert.fail(`${what}: not reached (${result || 'no'})`);
    }
    await page.clock.runFor(stepMs);
    await page.waitForTimeout(5);
  }
}

const withoutClockTimes = ({ roundStartTime, pauseStartTime, pauseEndTime, ...rest }) => rest;

// A tap on the game's pixel (x, y) of the picture.
async function tapPicture(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  await page.touchscreen.tap(box.x + ((x + 0.5) / 640) * box.width, box.y + ((y + 0.5) / 350) * box.height);
}

async function layout(page) {
  return page.evaluate(() => {
    const rect = (element) => { const r = element.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; };
    return {
      picture: rect(document.getElementById('screen')),
      pad: rect(document.getElementById('pad')),
      buttons: [...document.querySelectorAll('#pad button')].map(rect),
      scrolls: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
    };
  });
}

test('on a phone: taps play from the main menu through a round, the pause, a colour change, the quit prompt and a lost game\'s name entry, as the sim does with the same keys', async () => {
  const sim = h.runSim([
    'idle', 'shot menu.pgm',
    'key Home Down Enter', 'idle', 'shot level.pgm',
    'key Home Down Down Enter', 'idle', 'shot menu-again.pgm',
    'key Home Enter', 'idle', 'shot round.pgm', 'state',
    'key Right Right', 'idle', 'key PgUp', 'idle', 'state',
    'key Enter', 'idle', 'state',
    'key F2', 'idle', 'shot paused.pgm', 'key Space', 'idle',
    'key F3', 'idle', 'state',
    'key Esc', 'idle', 'shot quit.pgm', 'key N', 'idle', 'state',
    'run 205', 'idle', 'state', 'type WEBX', 'key Backspace', 'key Enter', 'idle', 'run 3', 'shot menu-after.pgm', 'state',
  ], ['--seed', `${seed}`, '--date', date]);
  const states = sim.replies.filter((line) => line.startsWith('{"level"')).map((line) => JSON.parse(line));
  const [started, moved, placed, recoloured, answeredNo, lost, saved] = states;
  assert.equal(placed.blocksOnBoard, 1);
  assert.deepEqual([moved.columnCursor, moved.topCursor], [3, 2]);
  assert.equal(recoloured.colorChangesLeft, placed.colorChangesLeft - 1);
  assert.equal(answeredNo.quitConfirmed, 0);
  assert.equal(lost.timedOut, 1);
  const shot = (name) => h.readPgm(path.join(sim.dir, name));

  const browser = await h.launchBrowser();
  try {
    const context = await browser.newContext(phone);
    await context.clock.install();
    const page = await context.newPage();
    const errors = h.watchErrors(page);
    const state = () => h.gameState(page);
    const screenIs = (name, what, rows = [0, 350]) => runUntil(page, async () => {
      const differ = differences(await h.gameScreen(page), shot(name), ...rows);
      return differ === 0 || `${differ} attributes differ`;
    }, what, 50);
    await page.goto(`${server.base}?seed=${seed}&date=${date}`);
    await runUntil(page, async () => differences(await h.gameScreen(page), shot('menu.pgm')) === 0 || 'title', 'the main menu', 200);

    // Portrait: the picture at the top, the whole width at 4:3, the buttons under it.
    let shape = await layout(page);
    assert.ok(Math.abs(shape.picture.w - 390) <= 1 && shape.picture.y <= 1, `the picture ${JSON.stringify(shape.picture)}`);
    assert.ok(Math.abs(shape.picture.w / shape.picture.h - 4 / 3) < 0.01);
    assert.ok(shape.pad.y >= shape.picture.y + shape.picture.h - 1, 'the buttons are under the picture');
    assert.ok(shape.buttons.length === 6 && shape.buttons.every((b) => b.w >= 48 && b.h >= 48), 'buttons of 48 px at least');
    assert.equal(shape.scrolls, false, 'nothing to scroll');
    await page.screenshot({ path: path.join(shotsDir(), 'phone-portrait-menu.png') });

    // The menus: an entry tapped is chosen.
    await tapPicture(page, 330, 112);  // Level
    await screenIs('level.pgm', 'the level menu');
    await tapPicture(page, 330, 162);  // Advanced
    await screenIs('menu-again.pgm', 'the main menu with Advanced');
    await tapPicture(page, 330, 92);  // Start
    await screenIs('round.pgm', 'the round');
    assert.deepEqual(withoutClockTimes(await state()), withoutClockTimes(started));
    await context.clock.pauseAt(await page.evaluate(() => Date.now() + 10));

    // The round: a column, a candidate, and the cursor's column again places the block.
    await tapPicture(page, 200, 150);  // column 3
    await tapPicture(page, 330, 46);  // the second candidate
    await runUntil(page, async () => JSON.stringify(withoutClockTimes(await state())) === JSON.stringify(withoutClockTimes(moved)) || 'not moved', 'column 3, candidate 2');
    await tapPicture(page, 200, 200);
    await runUntil(page, async () => (await state()).blocksOnBoard === 1 || 'no block', 'the placement');
    assert.deepEqual(withoutClockTimes(await state()), withoutClockTimes(placed));

    // Pause by its button; a tap goes on.
    await page.tap('#pad [data-key=pause]');
    await screenIs('paused.pgm', 'the pause');
    await tapPicture(page, 320, 175);
    await runUntil(page, async () => (await state()).pauseEndTime > 0 || 'paused', 'the end of the pause');
    await page.tap('#pad [data-key=colours]');
    await runUntil(page, async () => (await state()).colorChangesLeft === recoloured.colorChangesLeft || 'same colours', 'the colour change');
    assert.deepEqual((await state()).topColors, recoloured.topColors);

    // Landscape: the picture as large as fits, the buttons beside it.
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForTimeout(200);
    shape = await layout(page);
    assert.ok(Math.abs(shape.picture.w / shape.picture.h - 4 / 3) < 0.01);
    assert.ok(shape.picture.h >= 330, `the picture ${JSON.stringify(shape.picture)} fills the height`);
    assert.ok(shape.pad.x >= shape.picture.x + shape.picture.w - 1, 'the buttons are beside the picture');
    assert.ok(shape.buttons.every((b) => b.w >= 48 && b.h >= 48 && b.y >= 0 && b.y + b.h <= 390), 'every button on the screen');
    assert.equal(shape.scrolls, false, 'nothing to scroll');
    await page.screenshot({ path: path.join(shotsDir(), 'phone-landscape-round.png') });

    // Esc by its button, the prompt's No tapped.
    await page.tap('#pad [data-key=esc]');
    await screenIs('quit.pgm', 'the quit prompt');
    await tapPicture(page, 370, 117);  // No
    await runUntil(page, async () => JSON.stringify(withoutClockTimes(await state())) === JSON.stringify(withoutClockTimes(answeredNo)) || 'asking', 'the prompt answered No');
    await page.setViewportSize(phone.viewport);

    // The clock runs the round out; a tap opens the name field, the phone's keyboard types in it.
    await runUntil(page, async () => (await state()).timedOut === 1 || 'playing', 'the end of the round', 20000);
    await runUntil(page, async () => JSON.stringify(withoutClockTimes(await state())) === JSON.stringify(withoutClockTimes(lost)) || 'no', 'the name entry');
    await page.evaluate(() => window.scrollTo(0, 0));
    await runUntil(page, async () => (await page.evaluate(() => window.zorbelkan.typingName())) || 'not yet', 'typing a name');
    await tapPicture(page, 170, 150);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'name', 'the name field has the focus');
    await page.keyboard.insertText('WEBX');  // as a phone's keyboard types: input events, no key presses
    await page.evaluate(() => {
      const field = document.getElementById('name');
      field.value = 'WEB';
      field.dispatchEvent(new InputEvent('input', { inputType: 'deleteContentBackward' }));
    });
    await page.screenshot({ path: path.join(shotsDir(), 'phone-portrait-name.png') });
    await page.keyboard.press('Enter');
    await screenIs('menu-after.pgm', 'the menu after the saved top ten');
    assert.deepEqual((await state()).highScores, saved.highScores);
    assert.notEqual(await page.evaluate(() => document.activeElement.id), 'name', 'the field is gone');
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    h.removeDir(sim.dir);
  }
});

test('with a mouse and a keyboard the page stays as it was: no buttons, a click on the picture presses nothing', async () => {
  const browser = await h.launchBrowser();
  try {
    const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
    const errors = h.watchErrors(page);
    const menu = h.runSim(['idle', 'shot menu.pgm'], ['--seed', `${seed}`, '--date', date]);
    const before = h.readPgm(path.join(menu.dir, 'menu.pgm'));
    h.removeDir(menu.dir);
    await page.clock.install();
    await page.goto(`${server.base}?seed=${seed}&date=${date}`);
    await runUntil(page, async () => differences(await h.gameScreen(page), before) === 0 || 'title', 'the main menu', 200);
    assert.equal(await page.locator('#pad').isVisible(), false);
    const box = await page.locator('#screen').boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height * 112 / 350);  // on Level
    await page.clock.runFor(1000);
    await page.waitForTimeout(100);
    assert.equal(differences(await h.gameScreen(page), before), 0, 'the menu as it was');
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
  }
});
