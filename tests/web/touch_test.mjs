// The browser build on a phone: a 390 x 844 touch screen with no keyboard,
// played by taps on the picture, the buttons beside it and the name field,
// each step checked against the sim given the keys the taps stand for.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import * as h from './harness.mjs';

const { seed, date, shotsDir, withoutClockTimes } = h;
const phone = { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
let server;

before(async () => { server = await h.serveSite(); });
after(() => server?.stop());

function differences(got, want, from = 0, to = 350) {
  let count = 0;
  for (let i = from * 640; i < to * 640; i++) if (got[i] !== want[i]) count++;
  return count;
}

// The page's fake clock runs by stepMs until check() holds.
const runUntil = (page, check, what, stepMs = 50, timeoutMs = 30000) => h.runUntil(page, check, what, { stepMs, timeoutMs, fakeClock: true });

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

test('on a phone: taps page the instructions back and on, close the About box, and on the write-protected box a tap retries and the Esc button gives up, as the sim does with the same keys', async () => {
  const sim = h.runSim([
    'idle', 'shot menu.pgm',
    'key Home Down Down Enter', 'idle', 'shot instructions-1.pgm',
    'key PgDn', 'idle', 'shot instructions-2.pgm',
    'key PgDn', 'idle', 'shot instructions-3.pgm',
    'key PgUp', 'idle', 'shot instructions-back.pgm',
    'key Esc', 'idle', 'shot menu-after-instructions.pgm',
    'key Home Down Down Down Enter', 'idle', 'shot about.pgm',
    'key Space', 'idle', 'shot menu-after-about.pgm',
    'key Home Enter', 'idle', 'shot round.pgm', 'key Enter', 'idle', 'state',
    'run 305', 'idle', 'state', 'type ONE', 'key Enter', 'idle', 'shot refused.pgm',
    'key Enter', 'idle', 'shot refused-again.pgm',
    'key Esc', 'idle',
  ], ['--seed', `${seed}`, '--date', date, '--fail-file', 'sync:1:70', '--fail-file', 'sync:2:70']);
  const states = sim.replies.filter((line) => line.startsWith('{"level"')).map((line) => JSON.parse(line));
  const [placed, lost] = states;
  assert.equal(sim.replies.at(-1), 'exited', 'Esc on the box gives up: the game ends');
  assert.equal(placed.blocksOnBoard, 1);
  assert.equal(lost.timedOut, 1);
  const shot = (name) => h.readPgm(path.join(sim.dir, name));
  assert.ok(differences(shot('instructions-2.pgm'), shot('instructions-1.pgm')) > 0, 'the instructions\' pages differ');
  assert.equal(differences(shot('refused-again.pgm'), shot('refused.pgm')), 0, 'the retry refused again');

  const browser = await h.launchBrowser();
  try {
    const context = await browser.newContext(phone);
    await context.clock.install();
    await h.refuseStoresOnWord(context);
    const page = await context.newPage();
    const errors = h.watchErrors(page);
    const state = () => h.gameState(page);
    const screenIs = (name, what) => runUntil(page, async () => {
      const differ = differences(await h.gameScreen(page), shot(name));
      return differ === 0 || `${differ} attributes differ`;
    }, what, 50);
    await page.goto(`${server.base}?seed=${seed}&date=${date}`);
    await runUntil(page, async () => differences(await h.gameScreen(page), shot('menu.pgm')) === 0 || 'title', 'the main menu', 200);

    // The instructions: the lower half of a page pages on, the upper half back; the Esc button closes them.
    await tapPicture(page, 330, 132);  // Instructions
    await screenIs('instructions-1.pgm', 'the instructions');
    await tapPicture(page, 320, 200);
    await screenIs('instructions-2.pgm', 'the second page');
    await tapPicture(page, 320, 200);
    await screenIs('instructions-3.pgm', 'the third page');
    await tapPicture(page, 320, 90);
    await screenIs('instructions-back.pgm', 'a page back');
    await page.tap('#pad [data-key=esc]');
    await screenIs('menu-after-instructions.pgm', 'the menu after the instructions');
    // The About box: a tap on it closes it.
    await tapPicture(page, 330, 152);  // About
    await screenIs('about.pgm', 'the About box');
    await tapPicture(page, 320, 150);
    await screenIs('menu-after-about.pgm', 'the menu after the About box');

    // A round with a block placed, run out; the name typed on the field; the browser refuses to store it.
    await tapPicture(page, 330, 92);  // Start
    await screenIs('round.pgm', 'the round');
    await context.clock.pauseAt(await page.evaluate(() => Date.now() + 10));
    await tapPicture(page, 40, 200);  // the cursor's column
    await runUntil(page, async () => (await state()).blocksOnBoard === 1 || 'no block', 'the placement');
    await runUntil(page, async () => (await state()).timedOut === 1 || 'playing', 'the end of the round', 20000);
    await runUntil(page, async () => (await page.evaluate(() => window.zorbelkan.typingName())) || 'not yet', 'typing a name');
    await tapPicture(page, 170, 150);
    await page.keyboard.insertText('ONE');
    await page.evaluate(() => { window.zorbelkanStorageFull = true; });
    await page.keyboard.press('Enter');
    await screenIs('refused.pgm', 'the write-protected box');
    assert.match(await page.locator('#note').textContent(), /refused to store the scores/);
    await page.screenshot({ path: path.join(shotsDir(), 'phone-portrait-refused.png') });
    const refused = await page.evaluate(() => window.zorbelkanRefused);
    await tapPicture(page, 320, 150);  // a retry, refused again
    await runUntil(page, async () => (await page.evaluate(() => window.zorbelkanRefused)) > refused || 'no store', 'the retry\'s store');
    await screenIs('refused-again.pgm', 'the box again after the retry');
    // The Esc button gives up, and the game ends as the sim's does.
    await page.tap('#pad [data-key=esc]');
    await runUntil(page, async () => /The game has ended/.test(await page.locator('#note').textContent()) || 'saving', 'the end after giving up', 200);
    assert.ok((await h.gameScreen(page)).every((attribute) => attribute === 0), 'the screen is cleared');
    assert.ok(await page.locator('#again').isVisible(), 'Play again');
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
