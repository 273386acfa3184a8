// The page's own frontend for the ROM: the melonDS core run one frame per animation frame of the
// display (never paced by audio, so no audio device is needed), each frame drawn with every
// console pixel a square of whole device pixels at the largest scale that fits, and L and R from
// the keyboard, a controller and the buttons beside the screens. Nothing is ever drawn over the
// screens.
import { KEY, FRAME_HEIGHT, SCREEN_HEIGHT, SCREEN_WIDTH, STARTUP_PASSES, consolePixels,
         startMelonDS } from './melonds-frontend.mjs';

// 33,513,982 Hz / (2,130 * 263) bus cycles per frame.
const FRAME_MS = 1000 / (33513982 / (2130 * 263));
// Room for the shoulder buttons, in CSS pixels: a row under the screens or a column each side.
const BUTTON_ROW = 72, BUTTON_COLUMN = 80;

const canvas = document.getElementById('screens');
const message = document.getElementById('message');
const buttons = { L: document.getElementById('button-l'), R: document.getElementById('button-r') };
const stage = document.getElementById('stage');

// Once a problem is shown the emulator stops: nobody sees its frames, and a fault in its loop
// would come back every frame.
let stopped = false;
function showProblem(text) {
  stopped = true;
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
  const width = document.documentElement.clientWidth, height = window.innerHeight;
  stage.style.height = `${height}px`;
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
  const top = Math.max(0, Math.floor((height * ratio - groupH) / 2));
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

// The screenshot's PNG as console pixels, widened back to 8 bits a channel (31 is 255).
const scratch = document.createElement('canvas');
scratch.width = SCREEN_WIDTH;
scratch.height = FRAME_HEIGHT;
const scratchContext = scratch.getContext('2d', { willReadFrequently: true });
const picture = frameContext.createImageData(SCREEN_WIDTH, FRAME_HEIGHT);
async function showScreenshot(png) {
  const bitmap = await createImageBitmap(new Blob([png], { type: 'image/png' }),
                                         { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
  const { width, height } = bitmap;
  scratchContext.drawImage(bitmap, 0, 0);
  bitmap.close();
  const pixels = consolePixels(scratchContext.getImageData(0, 0, width, height).data, width, height);
  const widen = (v) => (v << 3) | (v >> 2);
  for (let i = 0; i < pixels.length; i++) {
    const p = pixels[i];
    picture.data[4 * i] = widen(p & 31);
    picture.data[4 * i + 1] = widen((p >> 5) & 31);
    picture.data[4 * i + 2] = widen((p >> 10) & 31);
    picture.data[4 * i + 3] = 255;
  }
  frameContext.putImageData(picture, 0, 0);
  draw();
}

// Keys: each source (a key, a pointer, a controller button) holds its bit while down, and a
// press also latches the bit for the next frame, so that a tap shorter than a frame is never lost.
const holding = new Map();
let tapped = 0;
function press(source, bit) {
  if (holding.has(source)) return;
  holding.set(source, bit);
  tapped |= 1 << bit;
  showDown();
}
function release(source) {
  holding.delete(source);
  showDown();
}
function heldKeys() {
  let bits = tapped;
  for (const bit of holding.values()) bits |= 1 << bit;
  return bits;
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

async function start() {
  if (typeof WebAssembly !== 'object' || typeof window.EJS_Runtime !== 'function') {
    throw new Error('this browser cannot run WebAssembly, which the emulator needs');
  }
  // The core's main loop asks for animation frames through the global function: its requests are
  // queued, and each display frame below runs them as one pass. The page keeps the real one.
  const animationFrame = window.requestAnimationFrame.bind(window);
  const queue = [];
  window.requestAnimationFrame = (cb) => queue.push(cb);
  const rom = fetch('vexlo.nds').then((r) => {
    if (!r.ok) throw new Error(`the ROM did not load (HTTP ${r.status})`);
    return r.arrayBuffer();
  });
  const wasm = fetch('core/melonds_libretro.wasm');
  const core = await startMelonDS(window.EJS_Runtime, new Uint8Array(await rom), queue, {
    // Elements of their own, outside the page: the frontend draws nothing and hears no keys.
    canvas: document.createElement('canvas'),
    parent: document.createElement('div'),
    locateFile: (p) => `core/${p}`,
    print: () => {},
    printErr: () => {},
    // Compiled while it downloads.
    instantiateWasm(imports, receive) {
      WebAssembly.instantiateStreaming(wasm, imports)
        .then((result) => receive(result.instance, result.module))
        .catch((e) => showProblem(`The emulator could not start: ${e.message}.`));
      return {};
    },
  });

  let started = false, passes = 0, budget = 0, last = null, drawing = false;
  const tick = (now) => {
    if (stopped) return;
    animationFrame(tick);
    // The console's 59.83 frames a second, whatever the display's rate.
    budget = Math.min(budget + (last === null ? FRAME_MS : now - last), 2 * FRAME_MS);
    last = now;
    if (budget < FRAME_MS / 2) return;
    budget -= FRAME_MS;
    // The last pass's picture: the frontend finishes it in the tasks the pass leaves.
    const png = core.takeScreenshot();
    if (png && !drawing) {
      started = true;
      drawing = true;
      showScreenshot(png).catch((e) => showProblem(`The emulator's picture could not be read: ${e.message}.`))
        .finally(() => { drawing = false; });
    } else if (!started && ++passes > STARTUP_PASSES) {
      throw new Error(`no picture from the emulator within ${STARTUP_PASSES} frames`);
    }
    pollControllers();
    if (!core.pass(started ? heldKeys() : 0)) throw new Error('the emulator stopped');
    if (started) tapped = 0;
  };
  animationFrame(tick);
}

start().catch((e) => showProblem(`The demo cannot run in this browser: ${e.message}. ` +
                                 'The pictures below show what it draws.'));
window.addEventListener('error', (e) => showProblem(`The emulator stopped: ${e.message}.`));
