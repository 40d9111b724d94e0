// Which of the game's own key presses a tap on the picture stands for. The
// game's screens are fixed pictures, so the box on top is told by its frame
// (the grooved frame every box of the game has), and the tap by where it
// falls in that box. Nothing here knows the browser: the page's tests and
// its touch handling call keysForTap with the screen's attributes.

// Keys as the PC gives them: a character, or an extended key's scan code.
export const key = {
  enter: { extended: false, code: 13 },
  esc: { extended: false, code: 27 },
  space: { extended: false, code: 32 },
  yes: { extended: false, code: 89 },
  no: { extended: false, code: 78 },
  f1: { extended: true, code: 59 },
  f2: { extended: true, code: 60 },
  f3: { extended: true, code: 61 },
  f9: { extended: true, code: 67 },
  f10: { extended: true, code: 68 },
  home: { extended: true, code: 71 },
  up: { extended: true, code: 72 },
  pgUp: { extended: true, code: 73 },
  left: { extended: true, code: 75 },
  right: { extended: true, code: 77 },
  down: { extended: true, code: 80 },
  pgDn: { extended: true, code: 81 },
};

const kWidth = 640;

// The grooved frame from (left, top) to (right, bottom): a light, a mid and a
// dark line inside each side, the other way round on the right and bottom.
function framed(screen, top, left, bottom, right) {
  const at = (x, y) => screen[y * kWidth + x];
  const side = (x, y, colours) => colours.every((colour, i) => at(x + i, y) === colour);
  for (const y of [top + 6, (top + bottom) >> 1, bottom - 6]) {
    if (!side(left + 1, y, [15, 7, 8, 8]) || !side(right - 4, y, [15, 15, 7, 8])) return false;
  }
  for (const x of [left + 8, (left + right) >> 1, right - 8]) {
    if (at(x, top + 1) !== 15 || at(x, top + 2) !== 7 || at(x, bottom - 1) !== 8 || at(x, bottom - 2) !== 7) return false;
  }
  return true;
}

const inside = (p, left, top, right, bottom) => p.x >= left && p.x < right && p.y >= top && p.y < bottom;

// A menu's entry under the tap: its bar runs from four pixels above its text
// (firstTextY + spacing * (entry - 1)) for twenty, across x 240 to 420; the
// gap between two bars counts to the nearer.
function menuEntry(p, firstTextY, spacing, entries) {
  if (p.x < 230 || p.x >= 430) return 0;
  const entry = Math.floor((p.y - (firstTextY - 4) + (spacing - 20) / 2) / spacing) + 1;
  return entry >= 1 && entry <= entries ? entry : 0;
}

// Home first, then down to the entry, then Enter: whichever entry the bar is on.
function chooseEntry(entry) {
  return entry ? [key.home, ...Array(entry - 1).fill(key.down), key.enter] : [];
}

// The boxes the game shows over the rest, the first found on top.
const kBoxes = [
  // The Yes/No prompt: its two buttons.
  {
    frame: [75, 227, 140, 427],
    keys: (p) => (inside(p, 247, 95, 322, 140) ? [key.yes] : inside(p, 332, 95, 407, 140) ? [key.no] : []),
  },
  // The boxes of a file's failure: a key retries (or closes), Esc on the buttons gives up.
  ...[[165, 310], [190, 290], [160, 315], [190, 340]].map(([left, width]) => ({
    frame: [85, left, 215, left + width],
    keys: (p) => (inside(p, left, 85, left + width, 215) ? [key.enter] : []),
  })),
  // The instructions: the upper half of the page back, the lower half on (past the last page, closed).
  {
    frame: [65, 125, 230, 525],
    keys: (p) => (inside(p, 125, 65, 525, 148) ? [key.pgUp] : inside(p, 125, 148, 525, 230) ? [key.pgDn] : []),
  },
  // The pause and the About box: any key.
  { frame: [110, 80, 180, 560], keys: () => [key.space] },
  { frame: [85, 190, 215, 450], keys: () => [key.space] },
  // The top ten: any key closes it.
  { frame: [29, 76, 315, 562], keys: () => [key.enter] },
  // The level menu and the main menu: an entry moves the bar there and chooses it.
  { frame: [75, 225, 225, 435], keys: (p) => chooseEntry(menuEntry(p, 97, 30, 4)) },
  { frame: [75, 225, 193, 435], keys: (p) => chooseEntry(menuEntry(p, 87, 20, 5)) },
];

// n presses of one key, or of the other the other way round when that is shorter.
function steps(forward, backward, n, size) {
  const ahead = ((n % size) + size) % size;
  return ahead <= size - ahead ? Array(ahead).fill(forward) : Array(size - ahead).fill(backward);
}

// A round in play: a board column moves the cursor there, or places the
// chosen candidate in it when the cursor is on it already; a candidate of
// the Top Selection Box is chosen.
function roundKeys(p, state) {
  if (p.y >= 62 && p.y < 280 && p.x >= 0 && p.x < 640) {
    const column = Math.floor(p.x / 80) + 1;
    if (column === state.columnCursor) return [key.enter];
    return steps(key.right, key.left, column - state.columnCursor, 8);
  }
  for (let slot = 1; slot <= 3; slot++) {
    const plateX = 215 + 75 * (slot - 1);
    if (inside(p, plateX, 20, plateX + 76, 62)) {
      // PgUp moves the choice one slot on; Home one slot back.
      return steps(key.pgUp, key.home, slot - state.topCursor, 3);
    }
  }
  return [];
}

// What a tap at p (game pixels, 640 x 350) does: the keys to press, or
// 'type' where the player types a name (the page's text field takes it).
export function keysForTap(p, screen, state, typingName) {
  if (typingName) return 'type';
  for (const box of kBoxes) {
    if (framed(screen, ...box.frame)) return box.keys(p);
  }
  if (state.round > 0 && state.timedOut) return [key.enter];
  if (state.round > 0) return roundKeys(p, state);
  return [];
}

// Whether a round is being played: the screen is kept awake meanwhile.
export function inRound(state) {
  return state.round > 0 && !state.timedOut && !state.gameOver;
}
