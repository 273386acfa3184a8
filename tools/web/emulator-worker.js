// The page's emulator, off the page's thread so that input and drawing never wait for it: the
// melonDS core run through the same frontend as under Node.js, at the console's 59.83 frames a
// second on its own clock, whatever the display's rate. It posts a frame only when the picture
// changes, as RGBA bytes ready for the canvas, and says once if it cannot keep the pace.
//
// A classic worker, because the core's glue is a classic script (importScripts); our modules come
// in by import(). Messages in: { keys: held bits, tapped: bits pressed since the last message },
// { touch: the lower screen's pixel touched now or null, tappedTouch: the last one pressed since
// the last message or null }, { visible: bool }. Messages out: { type: 'started' }, { type: 'frame', rgba, rendering },
// { type: 'stats', frames }, { type: 'slow', rate }, { type: 'problem', text }.
'use strict';

const problem = (text) => postMessage({ type: 'problem', text });

// The page downloads the core, its glue and the ROM (it can start them before this worker exists,
// and it shows their progress) and hands over the glue's bytes as soon as they come and the
// compiled module after; the worker meanwhile loads the frontend, then runs the glue. Messages
// in, besides keys: { names } first (names: the page says which of the demo's renderings is
// shown), then { glue: the script's bytes }, then { module, rom }.
let gotFrontend = null, gotCore = null;
const frontend = new Promise((resolve) => { gotFrontend = resolve; });
const core = new Promise((resolve) => { gotCore = resolve; });

let held = 0, tapped = 0, visible = true, names = false;
let touch = null, tappedTouch = null;
onmessage = ({ data }) => {
  if ('keys' in data) {
    held = data.keys;
    tapped |= data.tapped;
  }
  if ('touch' in data) {
    touch = data.touch;
    tappedTouch = data.tappedTouch ?? tappedTouch;
  }
  if ('visible' in data) visible = data.visible;
  if ('names' in data) {
    names = Boolean(data.names);
    gotFrontend(loadFrontend());
  }
  if ('glue' in data) gotScript(data.glue);
  if ('module' in data) gotCore(data);
};

let gotScript = null;
const script = new Promise((resolve) => { gotScript = resolve; });
// A module that did not come is asked for again, to say whose fault it is: no answer is the
// connection's, a missing file the server's. Its error is said as it is.
class NotArrived extends Error {}
const frontendModules = ['../machine/browser-standins.mjs', '../machine/melonds-frontend.mjs',
                         '../machine/melonds-driver.mjs', '../facts/console.mjs',
                         '../facts/frontend.mjs'];
async function notArrived() {
  const seen = await Promise.all(frontendModules.map((url) => fetch(url, { cache: 'no-store' })
    .then((r) => (r.ok ? 'whole' : 'missing'), () => 'connection')));
  return new NotArrived(seen.includes('missing') && !seen.includes('connection')
    ? "The emulator's scripts are not all on the server: the site is incomplete. Whoever runs " +
      'it must copy the whole site again.'
    : "The emulator's scripts did not all arrive: the connection broke off. Check the " +
      'connection, then try again.');
}
async function loadFrontend() {
  const modules = Promise.all(frontendModules.map((url) => import(url)))
    .catch(async () => { throw await notArrived(); });
  const url = URL.createObjectURL(new Blob([await script], { type: 'text/javascript' }));
  try {
    importScripts(url);
  } finally {
    URL.revokeObjectURL(url);
  }
  return modules;
}

async function start() {
  const [[{ installBrowserStandIns }, { startMelonDS }, { driveMelonDS }, { FRAMES_PER_SECOND, WHITE },
    pace], { module, rom }] = await Promise.all([frontend, core]);
  const queue = [];
  const { canvas } = installBrowserStandIns(queue);
  const machine = await startMelonDS(self.EJS_Runtime, new Uint8Array(rom), queue, {
    canvas,
    print: () => {},
    printErr: () => {},
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports)
        .then((instance) => receive(instance, module))
        .catch((e) => problem(`The emulator could not start: ${e.message}.`));
      return {};
    },
  });
  postMessage({ type: 'started' });
  run(machine, driveMelonDS(machine), pace, FRAMES_PER_SECOND, WHITE);
}

// Which rendering a picture shows, read from the lower screen (the second half of the frame): the
// plain line is white pixels alone, the anti-aliased one has greys; nothing lit is neither yet.
function renderingOf(pixels, white) {
  let lit = false;
  for (let i = pixels.length / 2; i < pixels.length; i++) {
    const p = pixels[i] & white;
    if (p !== 0 && p !== white) return 'anti-aliased';
    lit ||= p === white;
  }
  return lit ? 'aliased' : null;
}

function post(pixels, white) {
  const rgba = new Uint8ClampedArray(4 * pixels.length);
  // Each 5-bit channel widened to 8 bits, 31 to 255.
  const widen = (v) => (v << 3) | (v >> 2);
  for (let i = 0; i < pixels.length; i++) {
    const p = pixels[i];
    rgba[4 * i] = widen(p & 31);
    rgba[4 * i + 1] = widen((p >> 5) & 31);
    rgba[4 * i + 2] = widen((p >> 10) & 31);
    rgba[4 * i + 3] = 255;
  }
  postMessage({ type: 'frame', rgba, rendering: names ? renderingOf(pixels, white) : null },
              [rgba.buffer]);
}

// The console's pace (framesPerSecond) on the worker's own clock, judged as every front end
// judges it (pace: PACE_FRAMES and PACE_FLOOR); white is the console's.
function run(core, driver, pace, framesPerSecond, white) {
  const frameMs = 1000 / framesPerSecond;
  let frames = 0, started = false;
  let due = performance.now();
  // The first run of frames is not judged: the core warms up over it.
  let paceFrom = null, paceFrames = 0, saidSlow = false, lastStats = due;
  const step = () => {
    const now = performance.now();
    if (!visible) {
      // A hidden page runs nothing; on its return the pace is judged afresh.
      due = now;
      paceFrom = null;
      paceFrames = 0;
      setTimeout(step, 100);
      return;
    }
    // At most two frames to catch up, and none after a longer stall: the console's pace, never
    // a burst.
    if (now - due > 2 * frameMs) due = now;
    for (let n = 0; n < 2 && now >= due; n++, due += frameMs) {
      // A touch that goes on, as far as the page knows, into the next frame.
      const changed = driver.frame(held | tapped, touch ?? tappedTouch, touch);
      if (changed === null) continue;
      if (started) [tapped, tappedTouch] = [0, null];
      started = true;
      frames++;
      // Only a picture that differs from the last is converted and posted.
      if (changed) post(core.frame(), white);
      if (++paceFrames < pace.PACE_FRAMES) continue;
      const at = performance.now();
      if (paceFrom !== null && !saidSlow) {
        const rate = (1000 * paceFrames) / (at - paceFrom);
        if (rate < pace.PACE_FLOOR * framesPerSecond) {
          saidSlow = true;
          postMessage({ type: 'slow', rate });
        }
      }
      paceFrom = at;
      paceFrames = 0;
    }
    const after = performance.now();
    if (after - lastStats >= 250) {
      lastStats = after;
      postMessage({ type: 'stats', frames });
    }
    setTimeout(step, Math.max(0, due - performance.now()));
  };
  step();
}

start().catch((e) => problem(e instanceof NotArrived ? e.message
                                                    : `The emulator cannot run in this browser: ${e.message}.`));
self.addEventListener('error', (e) => problem(`The emulator stopped: ${e.message}.`));
