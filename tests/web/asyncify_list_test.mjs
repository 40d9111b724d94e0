// The check of the browser build's list of functions that never wait
// (tools/check_asyncify_removals.py), on a small module of its own: an entry
// that waits, directly, through a call or through a try's invoke_ wrapper,
// fails the check with the way it waits; one that names no function fails;
// entries that never wait pass.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import * as h from './harness.mjs';

// A waiting import, as the page's EM_ASYNC_JS makes one; a function that
// calls it; the table's slot 1 holds it, slot 2 one that only draws.
const module = `(module
  (import "a" "a" (func $sleepInPage))
  (import "a" "b" (func $invoke_v (param i32)))
  (table 3 funcref)
  (elem (i32.const 1) $waitForKey $drawBox)
  (func $waitForKey (call $sleepInPage))
  (func $drawBox (nop))
  (func $askYesNo (call $waitForKey))
  (func $showHelp (call $invoke_v (i32.const 1)))
  (func $showBanner (call $invoke_v (i32.const 2)))
  (func $drawPanels (call $drawBox) (call $drawBox))
  (export "a" (func $askYesNo))
  (export "b" (func $showHelp))
  (export "c" (func $showBanner))
  (export "d" (func $drawPanels)))`;
// As emscripten's symbol map names them: imports first, "(" and ")" escaped.
const names = ['sleepInPage', 'invoke_v', 'waitForKey\\28\\29', 'drawBox\\28\\29', 'askYesNo\\28\\29', 'showHelp\\28\\29',
  'showBanner\\28\\29', 'drawPanels\\28\\29'];

function check(entries) {
  const dir = h.makeTempDir('zorbelkan-asyncify-');
  try {
    writeFileSync(path.join(dir, 'module.wat'), module);
    execFileSync('wasm-as', [path.join(dir, 'module.wat'), '-o', path.join(dir, 'module.wasm')]);
    writeFileSync(path.join(dir, 'module.symbols'), names.map((name, i) => `${i}:${name}\n`).join(''));
    writeFileSync(path.join(dir, 'list.txt'), entries.map((entry) => `${entry}\n`).join(''));
    writeFileSync(path.join(dir, 'wait.cpp'), 'EM_ASYNC_JS(void, sleepInPage, (), { await 0; });\n');
    const run = spawnSync('python3', [path.join(h.sourceDir, 'tools', 'check_asyncify_removals.py'), path.join(dir, 'module.wasm'),
      path.join(dir, 'module.symbols'), path.join(dir, 'list.txt'), path.join(dir, 'wait.cpp')], { encoding: 'utf8' });
    return { status: run.status, said: run.stderr };
  } finally {
    h.removeDir(dir);
  }
}

test('the list of functions that never wait: an entry that waits or names nothing fails the build', () => {
  assert.deepEqual(check(['drawPanels()', 'showBanner()', 'draw*']), { status: 0, said: '' }, 'entries that never wait pass');
  const cases = [
    ['waitForKey()', /lists waitForKey\(\), which waits: waitForKey\(\) -> sleepInPage/],
    ['askYesNo()', /lists askYesNo\(\), which waits: askYesNo\(\) -> waitForKey\(\) -> sleepInPage/],
    ['showHelp()', /lists showHelp\(\), which waits: showHelp\(\) -> waitForKey\(\) -> sleepInPage/],
    ['*Yes*', /"\*Yes\*" lists askYesNo\(\)/],
    ['drawPlayfield(short, int, short)', /"drawPlayfield\(short, int, short\)" names no function of the build/],
  ];
  for (const [entry, said] of cases) {
    const result = check(['drawPanels()', entry]);
    assert.equal(result.status, 1, `${entry} fails the check`);
    assert.match(result.said, said);
    assert.equal(result.said.trim().split('\n').length, 1, `only ${entry} is named: ${result.said}`);
  }
});
