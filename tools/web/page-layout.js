// The page's layout: the screens at the largest whole scale that fits the view, every console
// pixel a square of whole device pixels, with the keys' buttons and the text placed round them;
// and the screens drawn from the last frame. Nothing is ever drawn over the screens.
import { SCREEN_HEIGHT, SCREEN_WIDTH } from '../facts/console.mjs';
import { buttons, canvas, foldButton, fullscreenButton, intro, keyNames, loading, message, paceNote, root,
         stage } from './page-elements.js';

// Both screens, upper first, as the worker posts them.
const FRAME_HEIGHT = 2 * SCREEN_HEIGHT;
// Room for the shoulder buttons, in CSS pixels: a row under the screens (56 px buttons and a
// margin) or a column each side.
const BUTTON_ROW = 64, BUTTON_COLUMN = 80;
// A line above the screens for the note that the emulator runs slow, once it is shown.
const NOTE_ROW = 24;
// The text's width above the screens at most, or beside them; and the space around it.
const TEXT_WIDTH = 760, TEXT_COLUMN = 240, GAP = 8;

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

export function layOut() {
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
    fitLabels(all);
    return;
  }
  fitLabels(all);
  const column = (keys, cx) => keys.forEach((key, i) => place(buttons[key], cx - box.width / 2,
    y + h / 2 + (i - (keys.length - 1) / 2) * BUTTON_ROW - box.height / 2));
  column(leftKeys, x - BUTTON_COLUMN / 2);
  column(rightKeys, x + w + BUTTON_COLUMN / 2);
}
// A label wider than its button (START, SELECT, or any in a narrowed row) is set smaller, a step
// at a time, until it fits.
const LABEL_SIZES = [22, 18, 15, 13, 11, 9];
function fitLabels(all) {
  for (const b of all) {
    b.style.fontSize = '';
    for (const size of LABEL_SIZES) {
      b.style.fontSize = `${size}px`;
      if (b.scrollWidth <= b.clientWidth) break;
    }
  }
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

// The console pixel of the lower screen under a point of the view (clientX, clientY of an event),
// or null where the point is not on it: the screens as they are laid out now, stacked or side by
// side, each console pixel a square of layout.scale device pixels.
export function lowerScreenAt(clientX, clientY) {
  if (!layout) return null;
  const box = canvas.getBoundingClientRect();
  const perCss = canvas.width / box.width / layout.scale;
  const x = Math.floor((clientX - box.left) * perCss), y = Math.floor((clientY - box.top) * perCss);
  const [lowerX, lowerY] = layout.columns === 1 ? [x, y - SCREEN_HEIGHT] : [x - SCREEN_WIDTH, y];
  const on = lowerX >= 0 && lowerX < SCREEN_WIDTH && lowerY >= 0 && lowerY < SCREEN_HEIGHT;
  return on ? { x: lowerX, y: lowerY } : null;
}

// Draws a frame from the worker: both screens' RGBA bytes.
export function drawFrame(rgba) {
  frameContext.putImageData(new ImageData(rgba, SCREEN_WIDTH, FRAME_HEIGHT), 0, 0);
  draw();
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

// Lays the page out again as the view changes, as the visitor folds or unfolds the text, and on
// entering or leaving full screen.
export function listenToView() {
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
  // Focus that comes back to a button by the screens (from the footer, say) brings both screens
  // into view with it where they fit together, not just the button, which would leave the upper
  // screen hidden. The browser's own scroll to the button may come before the event or after it
  // (Firefox's, a frame later on a loaded machine): the view is mended now and at the next two
  // frames, each time only if it needs it.
  const bringBack = (button) => {
    if (canvas.hidden) return;
    const c = canvas.getBoundingClientRect(), b = button.getBoundingClientRect();
    const top = Math.min(c.top, b.top), bottom = Math.max(c.bottom, b.bottom);
    if (bottom - top > innerHeight) return;
    if (top < 0) scrollBy(0, Math.floor(top));
    else if (bottom > innerHeight) scrollBy(0, Math.ceil(bottom - innerHeight));
  };
  stage.addEventListener('focusin', (e) => {
    bringBack(e.target);
    requestAnimationFrame(() => {
      bringBack(e.target);
      requestAnimationFrame(() => bringBack(e.target));
    });
  });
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
