// The page's own frontend for the ROM: the emulator runs in a worker (emulator-worker.js) at the
// console's pace, and the page only draws the frames it posts, each with every console pixel a
// square of whole device pixels at the largest scale that fits, and hands it L and R from the
// keyboard, a controller and the buttons beside the screens. Nothing is ever drawn over the
// screens.
import { KEY, FRAME_HEIGHT, SCREEN_HEIGHT, SCREEN_WIDTH } from './melonds-frontend.mjs';

// Room for the shoulder buttons, in CSS pixels: a row under the screens or a column each side.
const BUTTON_ROW = 72, BUTTON_COLUMN = 80;
// A line above the screens for the note that the emulator runs slow, once it is shown.
const NOTE_ROW = 24;

const canvas = document.getElementById('screens');
const message = document.getElementById('message');
const buttons = { L: document.getElementById('button-l'), R: document.getElementById('button-r') };
const stage = document.getElementById('stage');
const paceNote = document.getElementById('pace');

// Once a problem is shown the emulator stops: nobody sees its frames, and a fault in its loop
// would come back every frame.
let stopped = false;
function showProblem(text) {
  stopped = true;
  emulator?.terminate();
  message.textContent = text;
  message.hidden = false;
  canvas.hidden = true;
  layOut();
}

// The arrangements the screens and buttons can take; the one with the largest whole scale wins,
// the first listed on a tie (the console's own: the screens stacked, the buttons below).
const arrangements = [
  { columns: 1, rows: 2, buttons: 'below' }, { columns: 2, rows: 1, buttons: 'below' },
  { columns: 1, rows: 2, buttons: 'beside' }, { columns: 2, rows: 1, buttons: 'beside' },
];
let layout = null;

function layOut() {
  const ratio = window.devicePixelRatio || 1;
  // The stage is the first view; clientWidth leaves out a scroll bar.
  const width = document.documentElement.clientWidth;
  stage.style.height = `${window.innerHeight}px`;
  const noteRow = paceNote.hidden ? 0 : NOTE_ROW;
  const height = window.innerHeight - noteRow;
  let best = null;
  for (const a of arrangements) {
    const roomX = (width - (a.buttons === 'beside' ? 2 * BUTTON_COLUMN : 0)) * ratio;
    const roomY = (height - (a.buttons === 'below' ? BUTTON_ROW : 0)) * ratio;
    const scale = Math.floor(Math.min(roomX / (a.columns * SCREEN_WIDTH), roomY / (a.rows * SCREEN_HEIGHT)));
    if (!best || scale > best.scale) best = { ...a, scale };
  }
  best.scale = Math.max(1, best.scale);
  layout = best;
  const k = best.scale;
  // Sizes and places in device pixels, so that the canvas covers whole device pixels one to one.
  const w = best.columns * SCREEN_WIDTH * k, h = best.rows * SCREEN_HEIGHT * k;
  const groupW = w + (best.buttons === 'beside' ? 2 * BUTTON_COLUMN * ratio : 0);
  const groupH = h + (best.buttons === 'below' ? BUTTON_ROW * ratio : 0);
  const left = Math.max(0, Math.floor((width * ratio - groupW) / 2)) +
               (best.buttons === 'beside' ? Math.round(BUTTON_COLUMN * ratio) : 0);
  const top = Math.max(0, Math.floor((height * ratio - groupH) / 2)) + Math.round(noteRow * ratio);
  // Layout rounds lengths to fractions of a CSS pixel (Chromium's to 1/64), which at a ratio
  // like 3 would put the canvas a fraction off the device pixels and resample it: the canvas is
  // laid out at its size in device pixels and scaled down by a transform, which is not rounded.
  canvas.style.width = `${w}px`;
  canvas.style.height = `${h}px`;
  canvas.style.transform = `translate(${left / ratio}px, ${top / ratio}px) scale(${1 / ratio})`;
  Object.assign(message.style, { left: `${left / ratio}px`, top: `${top / ratio}px`,
                                 width: `${w / ratio}px`, height: `${h / ratio}px` });
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
  }
  canvas.dataset.scale = String(k);
  canvas.dataset.arrangement = best.columns === 1 ? 'stacked' : 'side-by-side';
  const buttonBox = buttons.L.getBoundingClientRect();
  const [cssLeft, cssTop, cssW, cssH] = [left / ratio, top / ratio, w / ratio, h / ratio];
  if (best.buttons === 'below') {
    const y = cssTop + cssH + (BUTTON_ROW - buttonBox.height) / 2;
    place(buttons.L, cssLeft + cssW / 4 - buttonBox.width / 2, y);
    place(buttons.R, cssLeft + (3 * cssW) / 4 - buttonBox.width / 2, y);
  } else {
    const y = cssTop + cssH / 2 - buttonBox.height / 2;
    place(buttons.L, cssLeft - (BUTTON_COLUMN + buttonBox.width) / 2, y);
    place(buttons.R, cssLeft + cssW + (BUTTON_COLUMN - buttonBox.width) / 2, y);
  }
  draw();
}
function place(element, x, y) {
  element.style.left = `${x}px`;
  element.style.top = `${y}px`;
}

// The last frame, both screens upper first, as an RGBA picture the size of the console's.
const frame = document.createElement('canvas');
frame.width = SCREEN_WIDTH;
frame.height = FRAME_HEIGHT;
const frameContext = frame.getContext('2d');

function draw() {
  const context = canvas.getContext('2d');
  // Every console pixel a k-by-k square: no smoothing, whole-pixel placements.
  context.imageSmoothingEnabled = false;
  const k = layout.scale;
  if (layout.columns === 1) {
    context.drawImage(frame, 0, 0, SCREEN_WIDTH * k, FRAME_HEIGHT * k);
  } else {
    context.drawImage(frame, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0, SCREEN_WIDTH * k, SCREEN_HEIGHT * k);
    context.drawImage(frame, 0, SCREEN_HEIGHT, SCREEN_WIDTH, SCREEN_HEIGHT,
                      SCREEN_WIDTH * k, 0, SCREEN_WIDTH * k, SCREEN_HEIGHT * k);
  }
}

// A frame from the worker: both screens' RGBA bytes.
function showFrame(rgba) {
  frameContext.putImageData(new ImageData(rgba, SCREEN_WIDTH, FRAME_HEIGHT), 0, 0);
  draw();
}

// Keys: each source (a key, a pointer, a controller button) holds its bit while down; the worker
// latches each press for its next frame, so that a tap shorter than a frame is never lost.
const holding = new Map();
let emulator = null;
// The presses whose picture has not yet come.
let awaiting = [];
function press(source, bit) {
  if (holding.has(source)) return;
  holding.set(source, bit);
  const p = { at: performance.now(), shown: null };
  stats.presses.push(p);
  if (stats.presses.length > 1000) stats.presses.shift();
  awaiting.push(p);
  sendKeys(1 << bit);
  showDown();
}
function release(source) {
  holding.delete(source);
  sendKeys(0);
  showDown();
}
function sendKeys(tapped) {
  let keys = 0;
  for (const bit of holding.values()) keys |= 1 << bit;
  emulator?.postMessage({ keys, tapped });
}
function showDown() {
  const down = new Set(holding.values());
  for (const [name, element] of Object.entries(buttons)) element.classList.toggle('down', down.has(KEY[name]));
}

const keyboard = { l: KEY.L, q: KEY.L, r: KEY.R, w: KEY.R };
document.addEventListener('keydown', (e) => {
  const bit = keyboard[e.key.toLowerCase()];
  if (bit === undefined || e.ctrlKey || e.metaKey || e.altKey) return;
  e.preventDefault();
  press(`key:${e.key.toLowerCase()}`, bit);
});
document.addEventListener('keyup', (e) => release(`key:${e.key.toLowerCase()}`));
window.addEventListener('blur', () => {
  for (const source of [...holding.keys()]) if (source.startsWith('key:')) release(source);
});
// Pointer events cover the mouse, the pen and touch alike.
for (const [name, element] of Object.entries(buttons)) {
  element.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    element.setPointerCapture(e.pointerId);
    press(`pointer:${e.pointerId}`, KEY[name]);
  });
  for (const type of ['pointerup', 'pointercancel'])
    element.addEventListener(type, (e) => release(`pointer:${e.pointerId}`));
  element.addEventListener('contextmenu', (e) => e.preventDefault());
}
// A controller's shoulder buttons, in the standard mapping.
const padButtons = [[4, KEY.L], [5, KEY.R]];
function pollControllers() {
  for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) {
    if (!pad) continue;
    for (const [index, bit] of padButtons) {
      const source = `pad:${pad.index}:${index}`;
      if (pad.buttons[index]?.pressed) press(source, bit);
      else if (holding.has(source)) release(source);
    }
  }
}

window.addEventListener('resize', layOut);
layOut();

// What the page has seen, for anyone measuring it (the tests, make bench): frames emulated, and
// each press with the time its picture was first on the screen (performance.now()).
const stats = { frames: 0, framesAt: performance.now(), presses: [], slow: null };
window.vexlo = stats;

function start() {
  if (typeof WebAssembly !== 'object' || typeof Worker !== 'function')
    throw new Error('this browser cannot run WebAssembly in a worker, which the emulator needs');
  emulator = new Worker('emulator-worker.js');
  emulator.onmessage = ({ data }) => {
    if (stopped) return;
    if (data.type === 'frame') {
      showFrame(data.rgba);
      // The canvas reaches the screen with the display's next frame.
      if (awaiting.length) {
        const shown = awaiting;
        awaiting = [];
        requestAnimationFrame((now) => { for (const p of shown) p.shown = now; });
      }
    } else if (data.type === 'stats') {
      stats.frames = data.frames;
      stats.framesAt = performance.now();
    } else if (data.type === 'slow') {
      stats.slow = data.rate;
      showPace(data.rate);
    } else if (data.type === 'problem') {
      showProblem(data.text);
    }
  };
  emulator.onerror = (e) => {
    e.preventDefault();
    showProblem(`The emulator stopped: ${e.message || 'its worker failed'}.`);
  };
  document.addEventListener('visibilitychange', () => {
    emulator.postMessage({ visible: document.visibilityState === 'visible' });
  });
  // A controller is read, not heard: once a display frame, while one is connected (and only then,
  // so that a still picture costs the page nothing between frames).
  let polling = false;
  const poll = () => {
    const pads = navigator.getGamepads ? [...navigator.getGamepads()].filter(Boolean) : [];
    polling = !stopped && pads.length > 0;
    if (!polling) return;
    pollControllers();
    requestAnimationFrame(poll);
  };
  window.addEventListener('gamepadconnected', () => { if (!polling) poll(); });
  poll();
}

// Said once, in a line above the screens: the picture is right, only slower than a console's.
function showPace(rate) {
  paceNote.textContent = `This browser runs the emulator at ${rate.toFixed(1)} frames a second, ` +
                         'slower than the console\'s 59.83.';
  paceNote.hidden = false;
  layOut();
}

try {
  start();
} catch (e) {
  showProblem(`The demo cannot run in this browser: ${e.message}. The pictures below show what it draws.`);
}
window.addEventListener('error', (e) => showProblem(`The page stopped: ${e.message}.`));
