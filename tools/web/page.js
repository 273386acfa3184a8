// The page's own frontend for the ROM: the emulator runs in a worker (page-emulator.js, and
// emulator-worker.js in it) at the console's pace, and the page only draws the frames it posts
// (page-layout.js) and hands it the program's keys (page-input.js) and touches (page-touch.js). Until the first picture the
// page downloads the core, saying how far it is (page-loading.js). This module starts them and
// says what goes wrong.
import { FRAMES_PER_SECOND } from '../facts/console.mjs';
import { canvas, intro, loading, message, paceNote, renderingName, root } from './page-elements.js';
import { listenToKeys, sayKeys } from './page-input.js';
import { listenToTouches } from './page-touch.js';
import { drawFrame, layOut, listenToView } from './page-layout.js';
import { downloadCore } from './page-loading.js';
import { startEmulator } from './page-emulator.js';

// What the page has seen, for anyone measuring it (the tests, make bench): frames emulated, the
// time of the first picture, and each press with the time its picture was first on the screen
// (all performance.now(), from the start of the page's load).
const stats = { frames: 0, framesAt: performance.now(), presses: [], slow: null, firstPicture: null };
window.vexlo = stats;

// Once a problem is shown the emulator stops, and its download with it: nobody sees its frames,
// and a fault in its loop would come back every frame.
let stopped = false;
const running = () => !stopped;
let download = null, emulator = null;
function stop() {
  stopped = true;
  download?.abort();
  emulator?.stop();
}

function showProblem(text) {
  stop();
  message.textContent = text;
  // Every problem may have passed by the next try: the connection back, the host mended.
  const retry = document.createElement('button');
  retry.type = 'button';
  retry.id = 'retry';
  retry.textContent = 'Try again';
  retry.addEventListener('click', () => location.reload());
  message.append(' ', retry);
  message.hidden = false;
  canvas.hidden = true;
  loading.hidden = true;
  if (renderingName) renderingName.textContent = 'nothing';
  layOut();
}

// Where the page cannot run the emulator at all, it is the page without it: the text, a note
// beside the two pictures, and no buttons that would do nothing. The worker and the download
// may have started before the failure: they end here.
function showWithoutEmulator(text) {
  stop();
  root.className = 'static';
  intro.removeAttribute('style');
  const note = document.getElementById('static-note');
  note.textContent = text + (note.dataset.more ? ` ${note.dataset.more}` : '');
  note.hidden = false;
}

// Said once, in a line above the screens: the picture is right, only slower than a console's.
function showPace(rate) {
  stats.slow = rate;
  paceNote.textContent = `This browser runs the emulator at ${rate.toFixed(1)} frames a second, ` +
                         `slower than the console's ${FRAMES_PER_SECOND.toFixed(2)}.`;
  paceNote.hidden = false;
  layOut();
}

// The presses whose picture has not yet come.
let awaiting = [];
function pressed() {
  const p = { at: performance.now(), shown: null };
  stats.presses.push(p);
  if (stats.presses.length > 1000) stats.presses.shift();
  awaiting.push(p);
}

// A frame from the worker: both screens' RGBA bytes, and the rendering the lower one shows.
function showFrame(rgba, rendering) {
  if (canvas.hidden) {
    canvas.hidden = false;
    loading.hidden = true;
    stats.firstPicture = performance.now();
  }
  if (rendering && renderingName && renderingName.textContent !== rendering) renderingName.textContent = rendering;
  drawFrame(rgba);
  // The canvas reaches the screen with the display's next frame.
  if (awaiting.length) {
    const shown = awaiting;
    awaiting = [];
    requestAnimationFrame((now) => { for (const p of shown) p.shown = now; });
  }
}

function start() {
  if (typeof WebAssembly !== 'object' || typeof Worker !== 'function' ||
      typeof TransformStream !== 'function' || typeof AbortController !== 'function')
    throw new Error('it cannot run WebAssembly in a worker, which the emulator needs');
  download = new AbortController();
  // The glue comes before the core, and the emulator that takes it is made in this same turn.
  const core = downloadCore(download.signal, (glue) => emulator.glue(glue));
  emulator = startEmulator(core, Boolean(renderingName), {
    frame: showFrame,
    stats: (frames) => Object.assign(stats, { frames, framesAt: performance.now() }),
    slow: showPace,
    problem: showProblem,
  }, running);
  listenToKeys({ onKeys: (keys, tapped) => emulator.keys(keys, tapped), onPress: pressed, running });
  listenToTouches({ onTouch: (touch, tapped) => emulator.touch(touch, tapped), onPress: pressed });
}

// Opened from a file (where a browser runs the module at all), the page says what index.html's
// own script does.
if (root.classList.contains('live')) {
  try {
    start();
    sayKeys();
    listenToView();
    layOut();
  } catch (e) {
    showWithoutEmulator(`The emulator cannot run in this browser: ${e.message}.`);
  }
  window.addEventListener('error', (e) => showProblem(`The page stopped: ${e.message}.`));
}
