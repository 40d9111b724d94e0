// Touch play: taps on the picture become the game's own key presses (see
// touch_map.js), the buttons beside the picture press the keys that have no
// place to tap, and a text field opens the phone's keyboard for the name
// entry. The page shows its touch layout once the device has a touch screen
// or a touch is seen; with a mouse and keyboard alone nothing changes.
import { key, keysForTap } from './touch_map.js';

const game = window.zorbelkan;
const screen = document.getElementById('screen');
const stage = document.getElementById('stage');
const pad = document.getElementById('pad');
const nameField = document.getElementById('name');

function press(keys) {
  for (const k of keys) game.press(k.extended, k.code);
}

function useTouchLayout() {
  if (document.body.classList.contains('touch')) return;
  document.body.classList.add('touch');
  pad.hidden = false;
  game.refit();
}
if (window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0) useTouchLayout();

// The point of the picture under a tap, in the game's 640 x 350 pixels.
function gamePoint(event) {
  const box = screen.getBoundingClientRect();
  return {
    x: Math.floor(((event.clientX - box.left) / box.width) * 640),
    y: Math.floor(((event.clientY - box.top) / box.height) * 350),
  };
}

// ---- The name entry: a field the phone's keyboard types into. What the
// field gains and loses is sent as the game's keys (Backspace for each
// character gone), so words a keyboard composes or corrects arrive too.
// Keys of a real keyboard go to the game directly and leave the field as it is.
let fieldText = '';
// The field stays out of the page (its styles alone cost the browser
// several milliseconds at the page's first layout) until the name entry.
function openNameField() {
  nameField.hidden = false;
  nameField.value = '';
  fieldText = '';
  nameField.focus({ preventScroll: true });
}
nameField.addEventListener('input', () => {
  const now = nameField.value;
  let same = 0;
  while (same < now.length && same < fieldText.length && now[same] === fieldText[same]) same++;
  const keys = Array(fieldText.length - same).fill({ extended: false, code: 8 });
  for (const c of now.slice(same)) {
    const code = c.toUpperCase().charCodeAt(0);
    if (code >= 32 && code < 127) keys.push({ extended: false, code });
  }
  fieldText = now;
  press(keys);
});
// The field goes when the name is in.
game.watchPicture(() => {
  if (nameField.hidden || game.typingName()) return;
  nameField.blur();
  nameField.hidden = true;
});

// ---- Taps on the picture. Only a touch or a pen: a mouse's click stays as it was.
// The mouse events a browser makes of a touch would take the focus from the name field.
screen.addEventListener('pointerdown', (event) => { if (event.pointerType !== 'mouse') event.preventDefault(); });
screen.addEventListener('pointerup', (event) => {
  if (event.pointerType === 'mouse' || !event.isPrimary) return;
  useTouchLayout();
  const json = game.state();
  if (json === null) return;
  const keys = keysForTap(gamePoint(event), game.screen(), JSON.parse(json), game.typingName());
  if (keys === 'type') openNameField();
  else press(keys);
});

// ---- The buttons: what has no place on the picture.
const kButtons = { help: key.f1, pause: key.f2, colours: key.f3, sound: key.f10, symbols: key.f9, esc: key.esc };
for (const button of pad.querySelectorAll('button[data-key]')) {
  // A button keeps no focus, or the keyboard's Enter and Space would press it again.
  button.addEventListener('mousedown', (event) => event.preventDefault());
  button.addEventListener('click', () => {
    button.blur();
    press([kButtons[button.dataset.key]]);
  });
}

// The Symbols button shows whether they are on, as the box under the picture does.
const symbolsBox = document.getElementById('symbols');
const symbolsButton = pad.querySelector('[data-key=symbols]');
const showSymbols = () => symbolsButton.setAttribute('aria-pressed', symbolsBox.checked ? 'true' : 'false');
game.watchPicture(showSymbols);
showSymbols();

// ---- No long-press menu, no double-tap zoom, no pull-to-refresh while playing.
stage.addEventListener('contextmenu', (event) => event.preventDefault());
stage.addEventListener('touchmove', (event) => { if (event.target !== nameField) event.preventDefault(); }, { passive: false });
window.addEventListener('touchstart', () => useTouchLayout(), { once: true, passive: true });
