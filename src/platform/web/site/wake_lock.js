// The screen kept awake while a round is played (Screen Wake Lock, where the
// browser has it), as a player watching the timer expects; released at the
// menus. The browser drops the lock when the tab is hidden; it is asked for
// again when the tab is back.
import { inRound } from './touch_map.js';

const game = window.zorbelkan;
let lock = null;
let asking = false;

async function follow() {
  const json = game.state();
  const wanted = json !== null && inRound(JSON.parse(json)) && document.visibilityState === 'visible';
  if (wanted && !lock && !asking && navigator.wakeLock) {
    asking = true;
    try {
      lock = await navigator.wakeLock.request('screen');
      lock.addEventListener('release', () => { lock = null; });
    } catch {
      lock = null;  // refused (no permission, low battery): the screen sleeps as usual
    }
    asking = false;
  } else if (!wanted && lock) {
    const held = lock;
    lock = null;
    held.release().catch(() => {});
  }
}

game.watchPicture(follow);
document.addEventListener('visibilitychange', follow);
