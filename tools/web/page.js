// The page's own frontend for the ROM: the emulator runs in a worker (emulator-worker.js) at the
// console's pace, and the page only draws the frames it posts, each with every console pixel a
// square of whole device pixels at the largest scale that fits, and hands it the program's keys
// (the buttons index.html has, from page_words.py: L and R for the demo) from the keyboard, a
// controller and the buttons beside the screens. Nothing is ever drawn over the screens. Until the
// first picture the page downloads the core, saying how far it is.
import { FRAMES_PER_SECOND, KEYS as KEY, SCREEN_HEIGHT, SCREEN_WIDTH } from '../facts/console.mjs';

// Both screens, upper first, as the worker posts them.
const FRAME_HEIGHT = 2 * SCREEN_HEIGHT;

// Room for the shoulder buttons, in CSS pixels: a row under the screens (56 px buttons and a
// margin) or a column each side.
const BUTTON_ROW = 64, BUTTON_COLUMN = 80;
// A line above the screens for the note that the emulator runs slow, once it is shown.
const NOTE_ROW = 24;
// The text's width above the screens at most, or beside them; and the space around it.
const TEXT_WIDTH = 760, TEXT_COLUMN = 240, GAP = 8;
// A download that brings no byte for this long is said to have stalled.
const STALL_MS = 10000;

const root = document.documentElement;
const canvas = document.getElementById('screens');
const message = document.getElementById('message');
const loading = document.getElementById('loading');
const loadingText = document.getElementById('loading-text');
const loadingBar = document.getElementById('loading-bar');
const loadingSaid = document.getElementById('loading-said');
const intro = document.getElementById('intro');
// Only the demo's page names the rendering it shows.
const renderingName = document.getElementById('rendering');
// The program's keys, each with its button: name to element, in the page's order.
const buttons = Object.fromEntries([...document.querySelectorAll('#stage button[data-key]')]
  .map((b) => [b.dataset.key, b]));
const foldButton = document.getElementById('fold');
const fullscreenButton = document.getElementById('fullscreen');
const stage = document.getElementById('stage');
const paceNote = document.getElementById('pace');

// Once a problem is shown the emulator stops: nobody sees its frames, and a fault in its loop
// would come back every frame.
let stopped = false;
function showProblem(text) {
  stopped = true;
  emulator?.terminate();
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
// beside the two pictures, and no buttons that would do nothing.
function showWithoutEmulator(text) {
  stopped = true;
  root.className = 'static';
  intro.removeAttribute('style');
  const note = document.getElementById('static-note');
  note.textContent = text + (note.dataset.more ? ` ${note.dataset.more}` : '');
  note.hidden = false;
}

// The arrangements the screens and buttons can take, each with the text above or in a column to
// the left, or folded to its one line of controls above; the one with the largest whole scale
// wins, the first listed on a tie (the console's own: the screens stacked, the buttons below, the
// text above). The text is folded only where it would cost a scale step, and only until the
// visitor unfolds it.
const arrangements = ['above', 'left', 'folded'].flatMap((text) => [
  { columns: 1, rows: 2, buttons: 'below' }, { columns: 2, rows: 1, buttons: 'below' },
  { columns: 1, rows: 2, buttons: 'beside' }, { columns: 2, rows: 1, buttons: 'beside' },
].map((a) => ({ ...a, text })));
let layout = null;
// The view (viewKey, below) the layout was made for.
let laidOutFor = '';
// The visitor unfolded the text: it stays so.
let unfolded = false;

// The keys' buttons beside the screens: the first half in a column on the left, the rest on the
// right (the demo's L left of the screens, R right of them).
const keyNames = Object.keys(buttons);
const leftKeys = keyNames.slice(0, Math.floor(keyNames.length / 2)), rightKeys = keyNames.slice(leftKeys.length);
const besideColumns = (leftKeys.length ? 1 : 0) + (rightKeys.length ? 1 : 0);
const columnHeight = Math.max(leftKeys.length, rightKeys.length) * BUTTON_ROW;

// The text's height at a width, in CSS pixels, folded or whole. Measured with the fold's toggle
// shown, as it is wherever folding matters: a measure that changed with the toggle, which the
// measures decide, could go back and forth.
function textHeight(width, folded) {
  intro.style.width = `${width}px`;
  const was = root.classList.contains('folded'), toggleHidden = foldButton.hidden;
  root.classList.toggle('folded', folded);
  foldButton.hidden = false;
  const height = intro.getBoundingClientRect().height;
  root.classList.toggle('folded', was);
  foldButton.hidden = toggleHidden;
  return height;
}

// The best arrangement for the view; `fits` says whether it fits at all (a tiny view scrolls),
// `foldable` whether folding the text gains a scale step.
function arrange(ratio) {
  // clientWidth leaves out a scroll bar, if the page shows one.
  const width = root.clientWidth, height = window.innerHeight - (paceNote.hidden ? 0 : NOTE_ROW);
  const aboveWidth = Math.min(TEXT_WIDTH, width - 2 * GAP);
  const text = { above: { width: aboveWidth, height: textHeight(aboveWidth, false) + GAP },
                 left: { width: TEXT_COLUMN, height: textHeight(TEXT_COLUMN, false) },
                 folded: { width: aboveWidth, height: textHeight(aboveWidth, true) + GAP } };
  let best = null, bestFolded = null;
  for (const a of arrangements) {
    const t = text[a.text];
    if (a.text === 'left' && t.height > height) continue;
    const left = a.text === 'left', above = !left;
    if (a.buttons === 'beside' && columnHeight > height - (above ? t.height : 0)) continue;
    const besideX = (a.buttons === 'beside' ? besideColumns * BUTTON_COLUMN : 0) + (left ? t.width + 2 * GAP : 0);
    const belowY = (a.buttons === 'below' ? BUTTON_ROW : 0) + (above ? t.height : 0);
    const scale = Math.floor(Math.min((width - besideX) * ratio / (a.columns * SCREEN_WIDTH),
                                      (height - belowY) * ratio / (a.rows * SCREEN_HEIGHT)));
    const candidate = { ...a, scale, besideX, belowY, textBox: t };
    if (a.text === 'folded') {
      if (!bestFolded || scale > bestFolded.scale) bestFolded = candidate;
    } else if (!best || scale > best.scale) {
      best = candidate;
    }
  }
  const foldable = Boolean(bestFolded) && bestFolded.scale > Math.max(best?.scale ?? 0, 0);
  if (!best || (foldable && !unfolded)) best = bestFolded;
  const fits = best.scale >= 1;
  if (!fits) best = { ...best, scale: 1 };
  return { ...best, fits, foldable, width, height };
}

function layOut() {
  laidOutFor = viewKey();
  const ratio = window.devicePixelRatio || 1;
  // The page's scroll bar is hidden while everything fits (see page.css), so that it takes no
  // width from the screens; a view too small for them scrolls, with its scroll bars.
  root.classList.add('fits');
  let best = arrange(ratio);
  if (!best.fits) {
    root.classList.remove('fits');
    best = arrange(ratio);
  }
  layout = best;
  root.classList.toggle('folded', best.text === 'folded');
  foldButton.hidden = !best.foldable;
  foldButton.setAttribute('aria-expanded', String(best.text !== 'folded'));
  const k = best.scale, noteRow = paceNote.hidden ? 0 : NOTE_ROW;
  // Sizes and places in device pixels, so that the canvas covers whole device pixels one to one.
  const w = best.columns * SCREEN_WIDTH * k, h = best.rows * SCREEN_HEIGHT * k;
  const groupW = w / ratio + best.besideX, groupH = h / ratio + best.belowY;
  const groupLeft = Math.max(0, (best.width - groupW) / 2);
  const groupTop = noteRow + Math.max(0, (best.height - groupH) / 2);
  const textLeft = best.text === 'left' ? best.textBox.width + 2 * GAP : 0;
  const textTop = best.text !== 'left' ? best.textBox.height : 0;
  const leftColumn = best.buttons === 'beside' && leftKeys.length ? BUTTON_COLUMN : 0;
  const left = Math.round((groupLeft + textLeft + leftColumn) * ratio);
  const top = Math.round((groupTop + textTop) * ratio);
  // The stage is the first view, or more where the view is too small: then it scrolls.
  stage.style.height = `${Math.max(window.innerHeight, Math.ceil(groupTop + groupH + GAP))}px`;
  stage.style.width = best.fits ? '' : `${Math.ceil(Math.max(best.width, groupW))}px`;
  intro.style.width = `${best.textBox.width}px`;
  if (best.text !== 'left') {
    place(intro, Math.max(GAP, (best.width - best.textBox.width) / 2), groupTop);
  } else {
    place(intro, groupLeft + GAP, groupTop + Math.max(0, (groupH - best.textBox.height) / 2));
  }
  // Layout rounds lengths to fractions of a CSS pixel (Chromium's to 1/64), which at a ratio
  // like 3 would put the canvas a fraction off the device pixels and resample it: the canvas is
  // laid out at its size in device pixels and scaled down by a transform, which is not rounded.
  canvas.style.width = `${w}px`;
  canvas.style.height = `${h}px`;
  canvas.style.transform = `translate(${left / ratio}px, ${top / ratio}px) scale(${1 / ratio})`;
  for (const box of [message, loading]) {
    Object.assign(box.style, { left: `${left / ratio}px`, top: `${top / ratio}px`,
                               width: `${w / ratio}px`, height: `${h / ratio}px` });
  }
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
  }
  canvas.dataset.scale = String(k);
  canvas.dataset.arrangement = best.columns === 1 ? 'stacked' : 'side-by-side';
  placeButtons(best, left / ratio, top / ratio, w / ratio, h / ratio);
  draw();
}
// The keys' buttons round the screens at (x, y), w by h CSS pixels: in a row below them, evenly
// spaced (narrower where a row of many would not fit), or in the columns beside them.
function placeButtons(best, x, y, w, h) {
  const all = Object.values(buttons);
  for (const b of all) b.style.width = '';
  const box = all[0].getBoundingClientRect();
  if (best.buttons === 'below') {
    const width = Math.min(box.width, w / all.length - 4);
    all.forEach((b, i) => {
      if (width < box.width) b.style.width = `${width}px`;
      place(b, x + ((i + 0.5) * w) / all.length - width / 2, y + h + (BUTTON_ROW - box.height) / 2);
    });
    return;
  }
  const column = (keys, cx) => keys.forEach((key, i) => place(buttons[key], cx - box.width / 2,
    y + h / 2 + (i - (keys.length - 1) / 2) * BUTTON_ROW - box.height / 2));
  column(leftKeys, x - BUTTON_COLUMN / 2);
  column(rightKeys, x + w + BUTTON_COLUMN / 2);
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

// A frame from the worker: both screens' RGBA bytes, and the rendering the lower one shows.
function showFrame(rgba, rendering) {
  frameContext.putImageData(new ImageData(rgba, SCREEN_WIDTH, FRAME_HEIGHT), 0, 0);
  if (canvas.hidden) {
    canvas.hidden = false;
    loading.hidden = true;
    stats.firstPicture = performance.now();
  }
  if (rendering && renderingName && renderingName.textContent !== rendering) renderingName.textContent = rendering;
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
  if (!holding.delete(source)) return;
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

// The keyboard's keys for the console's, as the viewer has them (tools/view/window.cpp).
const KEYBOARD = { L: ['L', 'Q'], R: ['R', 'W'], A: ['X'], B: ['Z'], X: ['S'], Y: ['A'],
                   START: ['Enter'], SELECT: ['Backspace'], RIGHT: ['ArrowRight'],
                   LEFT: ['ArrowLeft'], UP: ['ArrowUp'], DOWN: ['ArrowDown'] };
// Each key's button in a controller's standard mapping, by where it sits: the console's A is the
// right face button, B the bottom one.
const PAD = { B: 0, A: 1, Y: 2, X: 3, L: 4, R: 5, SELECT: 8, START: 9, UP: 12, DOWN: 13,
              LEFT: 14, RIGHT: 15 };

// A page of a program's own says which keyboard keys press its keys.
function sayKeys() {
  const help = document.getElementById('key-help');
  if (!help) return;
  const said = (key) => key.replace(/^Arrow(.*)/, 'the $1 arrow');
  const names = keyNames.map((k) => `${k}: ${KEYBOARD[k].map(said).join(' or ')}`);
  help.textContent = `The keys, on a keyboard: ${names.join('; ')}. Or the buttons by the ` +
                     'screens, or a controller.';
}

function listen() {
  const keyboard = Object.fromEntries(keyNames.flatMap((k) => KEYBOARD[k].map((c) => [c.toLowerCase(), KEY[k]])));
  document.addEventListener('keydown', (e) => {
    // Enter and Space on a focused button or link are its own (a key's button presses its key).
    if ((e.key === 'Enter' || e.key === ' ') && e.target.closest?.('button, a')) return;
    const bit = keyboard[e.key.toLowerCase()];
    if (bit === undefined || e.ctrlKey || e.metaKey || e.altKey) return;
    e.preventDefault();
    press(`key:${e.key.toLowerCase()}`, bit);
  });
  document.addEventListener('keyup', (e) => release(`key:${e.key.toLowerCase()}`));
  window.addEventListener('blur', () => {
    for (const source of [...holding.keys()]) if (!source.startsWith('pad:')) release(source);
  });
  for (const [name, element] of Object.entries(buttons)) {
    // Pointer events cover the mouse, the pen and touch alike.
    element.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      element.setPointerCapture(e.pointerId);
      press(`pointer:${e.pointerId}`, KEY[name]);
    });
    for (const type of ['pointerup', 'pointercancel'])
      element.addEventListener(type, (e) => release(`pointer:${e.pointerId}`));
    element.addEventListener('contextmenu', (e) => e.preventDefault());
    // A focused button is pressed by Space or Enter, held while the key is.
    element.addEventListener('keydown', (e) => {
      if (e.key !== ' ' && e.key !== 'Enter') return;
      e.preventDefault();
      press(`activate:${name}`, KEY[name]);
    });
    element.addEventListener('keyup', (e) => {
      if (e.key === ' ' || e.key === 'Enter') release(`activate:${name}`);
    });
    element.addEventListener('blur', () => release(`activate:${name}`));
  }
  foldButton.addEventListener('click', () => {
    unfolded = !unfolded;
    layOut();
  });
  // Full screen where the browser offers it (not, for one, a phone's Safari).
  if (document.fullscreenEnabled && root.requestFullscreen) {
    fullscreenButton.hidden = false;
    fullscreenButton.addEventListener('click', () => {
      const change = document.fullscreenElement ? document.exitFullscreen() : root.requestFullscreen();
      change.catch((e) => console.warn(`full screen: ${e.message}`));
    });
    document.addEventListener('fullscreenchange', () => {
      fullscreenButton.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
      followView();
    });
  }
  window.addEventListener('resize', followView);
  // The text's height changes with no resize of the view: the rendering's name or a control's
  // label grows and a line wraps, the fold's toggle comes or goes, a font arrives. The layout
  // follows it, once the text is laid out at its new height.
  let introHeight = 0;
  new ResizeObserver(() => {
    const height = intro.getBoundingClientRect().height;
    if (Math.abs(height - introHeight) < 0.5) return;
    introHeight = height;
    if (layout) layOut();
  }).observe(intro);
  window.visualViewport?.addEventListener('resize', followView);
}

// The view as the layout sees it. After a turn of a phone the browser first reports a view still
// zoomed out to the old layout's width (a resize event with innerWidth 632 on a 360-pixel-wide
// phone, visualViewport.scale 0.57), and settles only later, with no event of its own: the page
// lays out again whenever this changes, on every display frame for a second after a resize.
const viewKey = () => [root.clientWidth, innerWidth, innerHeight, devicePixelRatio,
                       visualViewport?.scale, visualViewport?.width, visualViewport?.height].join();
let followUntil = 0;
function followView() {
  const watching = followUntil > performance.now();
  followUntil = performance.now() + 1000;
  const check = () => {
    if (viewKey() !== laidOutFor) layOut();
    if (performance.now() < followUntil) requestAnimationFrame(check);
  };
  if (!watching) check();
  else if (viewKey() !== laidOutFor) layOut();
}

// The program's keys on a controller, in the standard mapping.
const padButtons = keyNames.map((k) => [PAD[k], KEY[k]]);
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

// What the page has seen, for anyone measuring it (the tests, make bench): frames emulated, the
// time of the first picture, and each press with the time its picture was first on the screen
// (all performance.now(), from the start of the page's load).
const stats = { frames: 0, framesAt: performance.now(), presses: [], slow: null, firstPicture: null };
window.vexlo = stats;

// How far the download is, in place of the screens: the figures change as the bytes come, and a
// screen reader hears only `said` (#loading-said), at a person's pace: every tenth, or the stall
// once.
const MB = (bytes) => (bytes / 1e6).toFixed(1);
function showLoading(text, fraction, said) {
  loadingText.textContent = text;
  if (fraction !== undefined) loadingBar.value = fraction;
  if (said !== undefined && loadingSaid.textContent !== said) loadingSaid.textContent = said;
}

// Why a download failed, in words that say whose fault it is and what to do: a status other than
// 200 or a file that is not what it should be is the server's, anything else the connection's.
// A Said's message is ready to show.
class Said extends Error {}
function downloadProblem(what, e, received, total) {
  if (e instanceof Said) return e;
  if (e instanceof WebAssembly.CompileError) return damaged(what);
  return new Said(`The download of the emulator broke off at ${MB(received)} of ${MB(total)} MB: ` +
                  'check the connection, then try again.');
}
// A file whose bytes are not the ones the site was built with (a flipped byte may still make a
// valid module), or a core that does not compile: from the cache, it is fetched once more from
// the server itself, which also mends the cache, before the page says so.
class Damaged extends Said {}
const damaged = (what) => new Damaged(
  `The emulator's file ${what} arrived damaged: it is not the one this site was built with. The ` +
  'server holds a broken copy: whoever runs the site must copy it again.');

// The SHA-256 of bytes in hex, where the browser offers it (a page of a secure origin: https or
// this machine); elsewhere null, and the bytes go unchecked.
async function sha256(bytes) {
  if (!globalThis.crypto?.subtle) return null;
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return [...digest].map((b) => b.toString(16).padStart(2, '0')).join('');
}
async function check(bytes, element, what) {
  const digest = await sha256(bytes);
  if (digest !== null && digest !== element.dataset.sha256) throw damaged(what);
}

// The core, compiled while it arrives, its bytes counted for the progress shown, and the ROM,
// each checked against the digest the site was built with. cache is fetch()'s: 'reload' asks the
// server itself and puts what it sends in the cache.
async function downloadCore(cache = 'default') {
  try {
    return await downloadOnce(cache);
  } catch (e) {
    if (e instanceof Damaged && cache !== 'reload' && !stopped) return downloadCore('reload');
    throw e;
  }
}
async function downloadOnce(cache) {
  const link = document.getElementById('core'), romLink = document.getElementById('rom');
  const total = Number(link.dataset.bytes);
  let received = 0, lastByte = performance.now(), done = false;
  const progress = () => {
    const fraction = Math.min(1, received / total);
    showLoading(`Loading the emulator: ${MB(received)} of ${MB(total)} MB`, fraction,
                `Loading the emulator: ${10 * Math.floor(10 * fraction)} %`);
  };
  const watch = setInterval(() => {
    if (done || stopped) return clearInterval(watch);
    const still = performance.now() - lastByte;
    if (still >= STALL_MS)
      showLoading(`The download has stalled at ${MB(received)} of ${MB(total)} MB, no data for ` +
                  `${Math.round(still / 1000)} s. Check the connection, or reload the page.`,
                  undefined, 'The download has stalled. Check the connection, or reload the page.');
  }, 1000);
  const name = (url) => new URL(url, location.href).pathname.split('/').pop();
  try {
    const fetched = (url) => fetch(url, { cache }).then((r) => {
      if (r.ok) return r;
      throw new Said(r.status === 404 || r.status === 410
        ? `The server does not have the emulator's file ${name(url)} (HTTP ${r.status}): the ` +
          'site is incomplete. Whoever runs it must copy the whole site again.'
        : `The server failed to send the emulator's file ${name(url)} (HTTP ${r.status}): try ` +
          'again later, or tell whoever runs the site.');
    });
    const romBytes = fetched(romLink.href).then((r) => r.arrayBuffer());
    // Awaited only once the core has come; a failure of its own is never left unheard meanwhile.
    romBytes.catch(() => {});
    const said = (url) => (e) => { throw downloadProblem(name(url), e, received, total); };
    const response = await fetched(link.href).catch(said(link.href));
    progress();
    const chunks = [];
    const counted = response.body.pipeThrough(new TransformStream({
      transform(chunk, controller) {
        received += chunk.byteLength;
        lastByte = performance.now();
        chunks.push(chunk);
        progress();
        controller.enqueue(chunk);
      },
    }));
    const module = await WebAssembly.compileStreaming(
      new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }))
      .catch(said(link.href));
    await check(await new Blob(chunks).arrayBuffer(), link, name(link.href));
    const rom = await romBytes.catch(said(romLink.href));
    await check(rom, romLink, name(romLink.href));
    showLoading('Starting the emulator…', 1);
    return { module, rom };
  } finally {
    done = true;
    clearInterval(watch);
  }
}

function start() {
  if (typeof WebAssembly !== 'object' || typeof Worker !== 'function' ||
      typeof TransformStream !== 'function')
    throw new Error('it cannot run WebAssembly in a worker, which the emulator needs');
  const core = downloadCore();
  emulator = new Worker('emulator-worker.js');
  emulator.postMessage({ glue: document.getElementById('core').dataset.glue,
                         names: Boolean(renderingName) });
  core.then(({ module, rom }) => {
    if (!stopped) emulator.postMessage({ module, rom }, [rom]);
  }, (e) => showProblem(e.message));
  emulator.onmessage = ({ data }) => {
    if (stopped) return;
    if (data.type === 'frame') {
      showFrame(data.rgba, data.rendering);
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
                         `slower than the console's ${FRAMES_PER_SECOND.toFixed(2)}.`;
  paceNote.hidden = false;
  layOut();
}

// Opened from a file (where a browser runs the module at all), the page says what index.html's
// own script does.
if (root.classList.contains('live')) {
  try {
    start();
    sayKeys();
    listen();
    layOut();
  } catch (e) {
    showWithoutEmulator(`The emulator cannot run in this browser: ${e.message}.`);
  }
  window.addEventListener('error', (e) => showProblem(`The page stopped: ${e.message}.`));
}
