// The demo's web page in a real browser, headless, driven by puppeteer-core against the page
// served by tools/web/serve.py on 127.0.0.1: Debian's Chromium, or Firefox ESR through WebDriver
// BiDi. In every view (desktop and phone, portrait and landscape, device pixel ratios 1 to 3)
// every pixel of both screens must be a uniform square of device pixels of exactly the expected
// colour, from the first picture on and after mouse moves; nothing may lie over the screens; the
// screens and the L and R buttons must lie inside the first view; and eight presses by key, mouse
// and touch must each switch the picture. No request may leave 127.0.0.1 and the page may log no
// error; without WebAssembly the page must say so in place of the screens, and a start-up that
// fails half way must end the worker and the downloads it began. Prints the time from navigation
// to the first picture over three cold starts. Each of these is a scenario of its own, with a
// browser and a server of its own, which CTest lists and runs alone (web_page_BROWSER_SCENARIO);
// without SCENARIO, every one runs in turn. Exit status 77 (a skip) only where the browser is not
// installed, or this system gives it no sandbox.
//
//   node web_test.mjs chromium|firefox SITE_DIR NODE_MODULES PICTURES_DIR SERVE_SCRIPT [SCENARIO]
//   node web_test.mjs chromium|firefox SITE_DIR NODE_MODULES PICTURES_DIR SERVE_SCRIPT --list
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import os from 'node:os';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';
import { FIRST_VISIT_BYTES, LINKS, SKIP, accessibilityViolations, browserKind, browserNames,
         firstPicture, firstPictureOverLink, launchOrSkip, measurePace, median, messageWithRetry,
         pressTimes, serveSite, sleep } from '../../tools/browser/browsers.mjs';
import { resetRelay } from '../../tools/browser/reset_relay.mjs';
import { serveStock, stockHosts } from '../../tools/browser/stock_hosts.mjs';
// The screen's size, as the page has it too.
import { SCREEN_HEIGHT as H, SCREEN_WIDTH as W } from '../../tools/facts/console.mjs';

// Absolute: the stock hosts' links and nginx's paths are made from them. The last argument names
// the one scenario to run (--list: print their names, a line each, and run none).
const [browserName, site, modules, picturesDir, serveScript, wanted] =
  process.argv.slice(2).map((a, i) => (i === 0 || i === 5 || a === undefined ? a : path.resolve(a)));
const { PNG } = createRequire(path.resolve(modules, 'x.js'))('pngjs');

const failures = [];
const fail = (message) => { failures.push(message); console.error(`FAIL: ${message}`); };

// Both screens as the console shows them, as vexlo-make-pictures (tests/pictures) wrote them for
// every check: little-endian 15-bit pixels, the upper screen first.
function expectedScreens(picture) {
  const bytes = fs.readFileSync(path.join(picturesDir, `${picture}.screens`));
  if (bytes.length !== W * 2 * H * 2) throw new Error(`${picture}.screens: not both screens`);
  const pixels = new Uint16Array(W * 2 * H);
  for (let i = 0; i < pixels.length; i++) pixels[i] = bytes.readUInt16LE(2 * i);
  return pixels;
}
const pictures = { aliased: expectedScreens('aliased'), antialiased: expectedScreens('antialiased') };
const other = { aliased: 'antialiased', antialiased: 'aliased' };

// Each with the scale it must get in every browser: the largest whole one at which the screens,
// the buttons and the text fit the view.
const views = [
  { name: 'desktop', width: 1280, height: 800, deviceScaleFactor: 1, scale: 2 },
  { name: 'desktop at ratio 1.5', width: 1366, height: 768, deviceScaleFactor: 1.5, scale: 4 },
  { name: 'desktop at ratio 2', width: 1280, height: 800, deviceScaleFactor: 2, scale: 5 },
  { name: 'laptop at ratio 3', width: 1280, height: 720, deviceScaleFactor: 3, scale: 7 },
  { name: 'small window', width: 1030, height: 700, deviceScaleFactor: 1, scale: 2 },
  { name: 'phone upright', width: 390, height: 844, deviceScaleFactor: 3, phone: true, scale: 4 },
  // The text folded behind its toggle: whole, it would keep the screens at scale 2.
  { name: 'small phone upright', width: 360, height: 640, deviceScaleFactor: 3, phone: true, scale: 4,
    folded: true },
  { name: 'phone sideways', width: 844, height: 390, deviceScaleFactor: 3, phone: true, scale: 4,
    folded: true },
];
// Views too small for the screens at scale 1: the page scrolls to every control.
const tinyViews = [
  { name: 'tiny', width: 240, height: 320, deviceScaleFactor: 1 },
  { name: 'tinier', width: 200, height: 200, deviceScaleFactor: 1 },
];
if (!browserNames.includes(browserName) || !serveScript) {
  console.error('usage: node web_test.mjs chromium|firefox SITE NODE_MODULES PICTURES SERVE [SCENARIO|--list]');
  process.exit(2);
}
const chosen = browserKind(browserName, modules);

// Where the canvas's screens lie in the page, in CSS pixels, and the view's size.
async function screensBox(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screens');
    if (!canvas) return { problem: `this is not the page: "${document.title || document.body?.textContent.slice(0, 80)}"` };
    if (canvas.hidden) return { problem: document.getElementById('message').textContent };
    const r = canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height,
             scale: Number(canvas.dataset.scale), arrangement: canvas.dataset.arrangement,
             ratio: window.devicePixelRatio, viewWidth: innerWidth, viewHeight: innerHeight };
  });
}

// A span in CSS pixels round [start, end), within [0, limit], whose ends fall on whole device
// pixels, so that a browser captures exactly those device pixels without rounding the clip:
// [offset, length].
function deviceAligned(start, end, limit, ratio) {
  const whole = (c) => Math.abs(c * ratio - Math.round(c * ratio)) < 1e-6;
  let a = Math.max(0, Math.floor(start));
  while (a > 0 && !whole(a)) a--;
  let b = Math.min(limit, Math.ceil(end));
  while (b < limit && !whole(b)) b++;
  return [a, b - a];
}

// How far the page's screens are from picture: the number of console pixels whose square of
// device pixels is not uniformly the expected colour (5-bit channels, >> 3 of the 8-bit ones),
// or a description of what is wrong with the canvas. Only the screens' device pixels are
// captured: a whole view at ratio 3 is 8 million, which a loaded machine takes seconds over.
async function mismatch(page, picture) {
  const box = await screensBox(page);
  if (box.problem) return { problem: `the page says: ${box.problem}` };
  const { ratio, scale: k } = box;
  const side = box.arrangement === 'side-by-side';
  const [wantW, wantH] = side ? [2 * W * k, H * k] : [W * k, 2 * H * k];
  const x0 = Math.round(box.left * ratio), y0 = Math.round(box.top * ratio);
  if (Math.round(box.width * ratio) !== wantW || Math.round(box.height * ratio) !== wantH)
    return { problem: `the screens are ${box.width * ratio}x${box.height * ratio} device pixels, not ${wantW}x${wantH}` };
  if (x0 < 0 || y0 < 0 || x0 + wantW > Math.round(box.viewWidth * ratio) ||
      y0 + wantH > Math.round(box.viewHeight * ratio))
    return { problem: 'the screens are not all in view' };
  const [cx, cw] = deviceAligned(box.left, box.left + box.width, box.viewWidth, ratio);
  const [cy, ch] = deviceAligned(box.top, box.top + box.height, box.viewHeight, ratio);
  const png = PNG.sync.read(Buffer.from(await page.screenshot({
    type: 'png', clip: { x: cx, y: cy, width: cw, height: ch }, captureBeyondViewport: false })));
  if (png.width !== Math.round(cw * ratio) || png.height !== Math.round(ch * ratio))
    return { problem: `the capture of ${cw}x${ch} CSS pixels is ${png.width}x${png.height} device pixels: the page is not at ratio ${ratio}` };
  const left = x0 - Math.round(cx * ratio), top = y0 - Math.round(cy * ratio);
  const want = pictures[picture];
  let bad = 0, first = null;
  for (let y = 0; y < 2 * H; y++) {
    for (let x = 0; x < W; x++) {
      const [ox, oy] = side ? [left + (y >= H ? W * k : 0) + x * k, top + (y % H) * k]
                            : [left + x * k, top + y * k];
      const w = want[y * W + x];
      let uniform = true;
      for (let dy = 0; dy < k && uniform; dy++) {
        for (let dx = 0; dx < k; dx++) {
          const i = 4 * ((oy + dy) * png.width + ox + dx);
          const p = (png.data[i] >> 3) | ((png.data[i + 1] >> 3) << 5) | ((png.data[i + 2] >> 3) << 10);
          if (p !== w) { uniform = false; break; }
        }
      }
      if (!uniform && bad++ === 0) first = `(${x}, ${y % H}) of the ${y < H ? 'upper' : 'lower'} screen`;
    }
  }
  return { bad, first, scale: k, arrangement: box.arrangement };
}

// The text of the element id once it is shown and matches pattern, within timeout ms, or null.
function shownText(page, id, pattern, timeout) {
  return page.waitForFunction((i, p) => {
    const e = document.getElementById(i);
    return !e.hidden && new RegExp(p).test(e.textContent) && e.textContent;
  }, { timeout, polling: 200 }, id, pattern).then((h) => h.jsonValue()).catch(() => null);
}

// How long a picture or a name that follows a press, a resize or a click may take to show: a few
// frames on any machine, and the bound only there so that one never shown fails (a loaded
// machine takes seconds).
const SHOWN = 30000;

// Waits until both screens show picture exactly; returns the milliseconds it took, or null.
// A check sees the page as it was when the check began, and on a loaded machine one check has
// taken 8 s: the last one begins after the deadline, so that a picture shown in time is seen.
async function expectPicture(page, picture, timeoutMs, what) {
  const start = Date.now();
  for (;;) {
    const began = Date.now();
    const last = await mismatch(page, picture);
    if (last.bad === 0) return Date.now() - start;
    if (began - start >= timeoutMs) {
      fail(`${what}: no exact ${picture} picture within ${timeoutMs} ms (${last.problem ||
           `${last.bad} console pixels wrong, the first at ${last.first}`}; the last check took ` +
           `${Date.now() - began} ms)`);
      return null;
    }
    await sleep(20);
  }
}

// The screens and buttons inside the first view, unscrolled, the buttons big enough to tap, and
// nothing of the page over the screens anywhere.
async function checkLayout(page, what) {
  const problems = await page.evaluate(() => {
    const found = [];
    const inView = (r) => r.left >= 0 && r.top >= 0 && r.right <= window.innerWidth + 0.01 &&
                          r.bottom <= window.innerHeight + 0.01;
    const canvas = document.getElementById('screens');
    const c = canvas.getBoundingClientRect();
    if (!inView(c)) found.push(`the screens (${c.left},${c.top})-(${c.right},${c.bottom}) are not all in view`);
    const keys = [...document.querySelectorAll('#stage button[data-key]')].map((b) => b.id);
    if (keys.length === 0) found.push('the page has no key buttons');
    for (const id of keys) {
      const e = document.getElementById(id), b = e.getBoundingClientRect();
      if (!inView(b)) found.push(`${id} is not in view`);
      if (e.scrollWidth > e.clientWidth) found.push(`${id}'s label "${e.textContent}" spills past its button`);
      if (b.width < 44 || b.height < 44) found.push(`${id} is ${b.width}x${b.height}, too small to tap`);
      if (b.right > c.left && b.left < c.right && b.bottom > c.top && b.top < c.bottom)
        found.push(`${id} overlaps the screens`);
    }
    for (let i = 0; i <= 10; i++)
      for (let j = 0; j <= 10; j++) {
        const x = c.left + 1 + (i / 10) * (c.width - 2), y = c.top + 1 + (j / 10) * (c.height - 2);
        const top = document.elementFromPoint(x, y);
        if (top !== canvas) found.push(`at (${x.toFixed(0)}, ${y.toFixed(0)}) ${top?.id || top?.tagName} lies over the screens`);
      }
    // The text above the fold, over neither the screens nor the buttons.
    const t = document.getElementById('intro').getBoundingClientRect();
    if (!inView(t)) found.push(`the text (${t.left},${t.top})-(${t.right},${t.bottom}) is not all in view`);
    for (const id of ['screens', ...keys]) {
      const b = document.getElementById(id).getBoundingClientRect();
      if (b.right > t.left && b.left < t.right && b.bottom > t.top && b.top < t.bottom)
        found.push(`the text overlaps #${id}`);
    }
    if (!/L.*R/s.test(document.getElementById('intro').textContent)) found.push('the text does not say what to press');
    // The text is the page's own, clickable and selectable: nothing lies over its heading, its
    // lines, its links or its controls, where they are shown (not folded away).
    for (const e of document.querySelectorAll('#intro h1, #intro p, #intro a, #intro button')) {
      if (!e.getClientRects().length || getComputedStyle(e).clipPath !== 'none') continue;
      const r = e.getBoundingClientRect();
      const top = document.elementFromPoint(r.left + Math.min(8, r.width / 2), r.top + r.height / 2);
      if (!e.contains(top)) found.push(`${top?.id ? `#${top.id}` : top?.tagName} lies over the text "${e.textContent.trim().slice(0, 20)}"`);
    }
    // A scroll bar in the first view would take a scale step from the screens.
    if (document.documentElement.clientWidth !== window.innerWidth) found.push('the first view has a scroll bar');
    if (window.scrollY !== 0 || window.scrollX !== 0) found.push('the page is scrolled');
    return found.slice(0, 5);
  });
  for (const p of problems) fail(`${what}: ${p}`);
}

// The page without its emulator (no JavaScript, no WebAssembly, opened as a file), called what in
// messages: its note must say each of patterns, and it and the pictures must be in the first view
// with no controls left. wait: the note comes from a script, within SHOWN. Returns the note.
async function expectStatic(page, what, patterns, { wait = false } = {}) {
  if (wait)
    await page.waitForFunction(() => !document.getElementById('static-note').hidden,
                               { timeout: SHOWN }).catch(() => {});
  const { note, problems } = await page.evaluate(() => {
    const problems = [];
    const shown = (e) => e && e.getClientRects().length > 0;
    const note = [...document.querySelectorAll('.note')].find(shown);
    if (!note) problems.push('no note is shown');
    else if (note.getBoundingClientRect().bottom > window.innerHeight) problems.push('the note is not in the first view');
    for (const img of document.querySelectorAll('#pictures img')) {
      const r = img.getBoundingClientRect();
      if (!shown(img) || r.width < 100 || r.top >= window.innerHeight)
        problems.push(`${img.getAttribute('src')} does not begin within the first view`);
    }
    for (const id of ['screens', 'button-l', 'button-r'])
      if (shown(document.getElementById(id))) problems.push(`#${id} is still shown`);
    return { note: note?.textContent.replace(/\s+/g, ' ').trim() ?? null, problems };
  });
  const missing = patterns.filter((p) => !p.test(note ?? ''));
  if (missing.length) fail(`${what}: the page says ${JSON.stringify(note)}, not ${missing.join(' or ')}`);
  for (const p of problems) fail(`${what}: ${p}`);
  if (!missing.length && !problems.length) console.log(`${what}: "${note}"`);
  return note;
}

// Focus taken to the footer's link and brought back, by Shift+Tab, to the last key button: the
// whole of both screens is in view again, not only the button.
async function focusComesBack(page, what) {
  await page.focus('footer a');
  let on = null;
  for (let i = 0; i < 40 && !on; i++) {
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    on = await page.evaluate(() => document.activeElement?.closest('#stage button[data-key]')?.id ?? null);
  }
  if (!on) return fail(`${what}: Shift+Tab from the footer never reaches a key button`);
  await laidOut(page);
  await laidOut(page);
  const c = await page.evaluate(() => {
    const r = document.getElementById('screens').getBoundingClientRect();
    return { top: r.top, bottom: r.bottom, height: innerHeight };
  });
  if (c.top < -0.5 || c.bottom > c.height + 0.5)
    fail(`${what}: with the focus back on #${on}, the screens lie at ${c.top.toFixed(0)} to ` +
         `${c.bottom.toFixed(0)} of a view ${c.height} high`);
}

// A page given a view and nothing else: no error watch, no stand-in controller.
async function plainPage(browser, view = views[0]) {
  const page = await browser.newPage();
  await chosen.emulate(page, view);
  return page;
}

// Two display frames: by then the page has laid itself out again for every change of its text so
// far (the rendering's name set with the first picture may wrap a line), since its ResizeObserver
// runs between a frame's layout and its paint.
const laidOut = (page) => page.evaluate(() => new Promise((done) => {
  requestAnimationFrame(() => requestAnimationFrame(done));
}));

async function openPage(browser, url, view) {
  const page = await browser.newPage();
  const offSite = [], errors = [];
  page.on('request', (r) => {
    const u = new URL(r.url());
    if (['http:', 'https:', 'ws:', 'wss:'].includes(u.protocol) && u.hostname !== '127.0.0.1')
      offSite.push(r.url());
  });
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  await chosen.emulate(page, view);
  if (view.withoutWasm) await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
  // A controller in the standard mapping, connected at its first press: headless browsers have
  // none of their own.
  await page.evaluateOnNewDocument(() => {
    const pad = { index: 0, id: 'test controller', mapping: 'standard', connected: true, axes: [0, 0, 0, 0],
                  buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
    let connected = false;
    navigator.getGamepads = () => [connected ? pad : null, null, null, null];
    window.vexloTestPad = (button, down) => {
      pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
      if (!connected) {
        connected = true;
        const e = new Event('gamepadconnected');
        e.gamepad = pad;
        window.dispatchEvent(e);
      }
    };
  });
  const started = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  const finish = () => {
    for (const u of offSite) fail(`${view.name}: request off 127.0.0.1: ${u}`);
    for (const e of errors) fail(`${view.name}: the page logged an error: ${e}`);
    return page.close();
  };
  return { page, started, finish };
}

// The rendering the page says it shows, as a screen reader hears it.
const NAMES = { aliased: 'aliased', antialiased: 'anti-aliased' };
async function expectName(page, picture, what, timeout = SHOWN) {
  const said = await page.waitForFunction((name) => {
    const now = document.getElementById('now');
    return now.getAttribute('aria-live') === 'polite' &&
           document.getElementById('rendering').textContent === name;
  }, { timeout }, NAMES[picture]).then(() => true).catch(() => false);
  if (!said) {
    const text = await page.evaluate(() => document.getElementById('now').textContent);
    fail(`${what}: the page says "${text.replace(/\s+/g, ' ')}" while showing ${NAMES[picture]}`);
  }
}

// Twelve presses, by key (taps of 5 ms, shorter than a frame), mouse, touch, the keyboard on a
// focused button and a controller in turn, and a key the keyboard repeats, each of which must
// switch the picture and the name the page gives it.
async function pressTwelve(page, what) {
  const tapKey = (key) => async () => {
    await page.keyboard.down(key);
    await sleep(5);
    await page.keyboard.up(key);
  };
  const activate = (id, key) => async () => {
    await page.focus(id);
    await page.keyboard.press(key);
  };
  // The standard mapping's shoulder buttons: 4 is L, 5 is R.
  const padPress = (button) => async () => {
    await page.evaluate((b) => window.vexloTestPad(b, true), button);
    await sleep(100);
    await page.evaluate((b) => window.vexloTestPad(b, false), button);
  };
  // A key held while the keyboard repeats it: one press, however many keydowns come (the frames
  // after the release are waited for, so that a picture switched back and forth is not taken for
  // the last).
  const heldWithRepeats = (key) => async () => {
    await page.keyboard.down(key);
    for (let i = 0; i < 5; i++) {
      await sleep(30);
      await page.keyboard.down(key);
    }
    await page.keyboard.up(key);
    const frames = await page.evaluate(() => window.vexlo.frames);
    await page.waitForFunction((f) => window.vexlo.frames >= f + 3, { timeout: SHOWN }, frames)
      .catch(() => {});
  };
  const presses = [
    ['a 5 ms tap of L', tapKey('l')], ['a click on R', () => page.click('#button-r')],
    ['a touch on L', () => page.tap('#button-l')], ['a 5 ms tap of W', tapKey('w')],
    ['Space on the focused R button', activate('#button-r', ' ')],
    ['Enter on the focused L button', activate('#button-l', 'Enter')],
    ['a click on L', () => page.click('#button-l')], ['a touch on R', () => page.tap('#button-r')],
    ['a 5 ms tap of Q', tapKey('q')], ['a 5 ms tap of R', tapKey('r')],
    ["the controller's R", padPress(5)], ["the controller's L", padPress(4)],
    ['R held while the keyboard repeats it', heldWithRepeats('r')],
  ];
  let shown = 'aliased';
  for (const [name, press] of presses) {
    await press();
    shown = other[shown];
    if ((await expectPicture(page, shown, SHOWN, `${what}, ${name}`)) === null) return shown;
    await expectName(page, shown, `${what}, ${name}`);
  }
  await page.evaluate(() => document.activeElement?.blur());
  return shown;
}

// A key held when the window loses the focus is released with it: its keyup goes to the other
// window, and the next press of the same key must still switch. Synthetic events, so that the
// browser's own idea of the key stays out of it.
async function pressAcrossABlur(page, shown, what) {
  await page.evaluate(() => document.dispatchEvent(new KeyboardEvent('keydown', { key: 'r' })));
  shown = other[shown];
  await expectPicture(page, shown, SHOWN, `${what}, R held`);
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  if (await page.$eval('#button-r', (b) => b.classList.contains('down')))
    fail(`${what}: the R button still shows down after the window lost the focus`);
  // Frames with R up between the two presses, as there are when a person comes back: a release
  // and a press within one frame are no new press to the console.
  const frames = await page.evaluate(() => window.vexlo.frames);
  await page.waitForFunction((f) => window.vexlo.frames >= f + 2, { timeout: SHOWN }, frames)
    .catch(() => fail(`${what}: no frame ran after the window lost the focus`));
  await page.evaluate(() => document.dispatchEvent(new KeyboardEvent('keydown', { key: 'r' })));
  shown = other[shown];
  await expectPicture(page, shown, SHOWN, `${what}, R pressed again after the window lost the focus`);
  await page.evaluate(() => document.dispatchEvent(new KeyboardEvent('keyup', { key: 'r' })));
  return shown;
}

// A hidden page emulates nothing: its frame count (window.vexlo.frames, from the worker) stands
// still, which is waited for (no change over 1.5 s, within 30 s); shown again, it runs on.
async function hideAndShow(page, what) {
  const setVisibility = (state) => page.evaluate((s) => {
    Object.defineProperty(document, 'visibilityState', { value: s, configurable: true });
    Object.defineProperty(document, 'hidden', { value: s === 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
  const frames = () => page.evaluate(() => window.vexlo.frames);
  await setVisibility('hidden');
  let still = false;
  for (let last = await frames(), since = Date.now(), start = since; Date.now() - start < 30000;) {
    await sleep(100);
    const now = await frames();
    if (now !== last) [last, since] = [now, Date.now()];
    else if (Date.now() - since >= 1500) { still = true; break; }
  }
  if (!still) fail(`${what}: hidden, the page still emulates frames`);
  const before = await frames();
  await setVisibility('visible');
  const ran = await page.waitForFunction((f) => window.vexlo.frames > f, { timeout: SHOWN }, before)
    .then(() => true).catch(() => false);
  if (!ran) fail(`${what}: shown again, the page emulates no frame`);
}

// A skip only where the browser is missing or where this system gives it no sandbox (a chroot or
// a container, for an ordinary user), said before anything else is started; a browser that
// fails to start for any other reason, or at a later start, is a failure.
// The scenarios, each a test of its own (CTest runs each alone: tests/CMakeLists.txt), by a name
// of letters, digits and underscores; only is the one browser that can run it.
const scenarios = [];
const scenario = (name, run, only = null) => {
  if (!only || only === browserName) scenarios.push({ name: name.toLowerCase().replace(/[^a-z0-9]+/g, '_'), run });
};
let browser, url;

// Three cold starts: a new browser with a new profile each time (the first the one
// launched for the scenario).
scenario('cold starts', async () => {
  const times = [];
  for (let run = 0; run < 3; run++) {
    const fresh = run === 0 ? browser : await chosen.launch();
    const { page, started, finish } = await openPage(fresh, url, views[0]);
    const waited = await expectPicture(page, 'aliased', 60000, `cold start ${run + 1}`);
    if (waited !== null) times.push(Date.now() - started);
    await finish();
    if (run > 0) await fresh.close();
  }
  if (times.length) {
    console.log(`${browserName}: first exact picture ${times.join(', ')} ms after navigation, ` +
                `cold; median ${median(times)} ms (target 2,000)`);
  }
});

for (const view of views) scenario(`view ${view.name}`, async () => {
  const what = `${view.name} (${view.width}x${view.height} at ratio ${view.deviceScaleFactor})`;
  const { page, finish } = await openPage(browser, url, view);
  const seen = await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio]);
  if (seen.join() !== [view.width, view.height, view.deviceScaleFactor].join())
    fail(`${what}: the page sees ${seen[0]}x${seen[1]} at ratio ${seen[2]}`);
  if ((await expectPicture(page, 'aliased', 60000, `${what}, after loading`)) !== null) {
    const shown = await mismatch(page, 'aliased');
    console.log(`${what}: exact, ${shown.arrangement} at scale ${shown.scale}`);
    if (shown.scale !== view.scale) fail(`${what}: scale ${shown.scale}, where ${view.scale} fits`);
    const folded = await page.evaluate(() => document.documentElement.classList.contains('folded'));
    // A phone's text folds where it would cost a scale step, which one browser's fonts may
    // make it cost where another's do not; a desktop's never does.
    if ((view.folded && !folded) || (!view.phone && folded))
      fail(`${what}: the text is ${folded ? '' : 'not '}folded`);
    await checkLayout(page, what);
    for (const v of await accessibilityViolations(page, modules)) fail(`${what}: axe-core: ${v}`);
    // Mouse moves over both screens, as a user reaching for a button would.
    const box = await screensBox(page);
    for (let i = 0; i <= 8; i++)
      await page.mouse.move(box.left + (i / 8) * box.width, box.top + ((i % 3) / 2) * box.height,
                            { steps: 3 });
    await page.mouse.click(box.left + box.width / 2, box.top + box.height / 2);
    await expectPicture(page, 'aliased', SHOWN, `${what}, after mouse moves and a click on the screens`);
    let last = await pressTwelve(page, what);
    // Reported, never failed on: the machine is shared and noisy (make bench has the figures).
    const times = await pressTimes(page);
    if (times.length)
      console.log(`${what}: press to picture ${median(times).toFixed(0)} ms median, ` +
                  `${Math.max(...times).toFixed(0)} ms worst over ${times.length} presses`);
    if (view === views[2]) {
      const pace = await measurePace(browser, page, 10);
      console.log(`${what}: ${pace.fps.toFixed(2)} emulated frames a second, ` +
                  `${pace.cpuPerFrame.toFixed(2)} ms of the browser's CPU per frame over 10 s`);
    }
    if (view === views[0]) {
      last = await pressAcrossABlur(page, last, what);
      await hideAndShow(page, what);
      await expectPicture(page, last, SHOWN, `${what}, hidden and shown again`);
      // The page follows a change of the window's size.
      await chosen.emulate(page, { width: 600, height: 1000, deviceScaleFactor: 2 });
      await expectPicture(page, last, SHOWN, `${what}, resized to 600x1000 at ratio 2`);
      await checkLayout(page, `${what}, resized`);
    }
    await focusComesBack(page, what);
  }
  await finish();
});

// A small phone: the text folded behind its toggle gives the screens scale 4; unfolded, it is
// all there above them at scale 2, and folded again scale 4 comes back. A desktop has the text
// and no toggle. Full screen where the browser offers it; the ROM downloads whole, by its name.
scenario('text toggle and ROM link', async () => {
  const view = views.find((v) => v.folded);
  const what = `${view.name}, the text's toggle`;
  const { page, finish } = await openPage(browser, url, view);
  await firstPicture(page).catch(() => fail(`${what}: no picture`));
  const state = () => page.evaluate(() => ({
    scale: Number(document.getElementById('screens').dataset.scale),
    textShown: document.getElementById('intro-text').getClientRects().length > 0,
    toggle: document.getElementById('fold').hidden ? null
      : document.getElementById('fold').getAttribute('aria-expanded'),
  }));
  const expect = async (want, step) => {
    let got = null;
    for (const until = Date.now() + SHOWN; Date.now() < until;) {
      got = await state();
      if (JSON.stringify(got) === JSON.stringify(want)) break;
      await sleep(100);
    }
    if (JSON.stringify(got) !== JSON.stringify(want))
      fail(`${what}, ${step}: ${JSON.stringify(got)}, want ${JSON.stringify(want)}`);
    else await checkLayout(page, `${what}, ${step}`);
  };
  await expect({ scale: 4, textShown: false, toggle: 'false' }, 'at first');
  await page.click('#fold');
  await expect({ scale: 2, textShown: true, toggle: 'true' }, 'unfolded');
  await expectPicture(page, 'aliased', SHOWN, `${what}, unfolded`);
  await page.click('#fold');
  await expect({ scale: 4, textShown: false, toggle: 'false' }, 'folded again');
  await page.keyboard.press('r');
  if ((await expectPicture(page, 'antialiased', SHOWN, `${what}, R pressed once folded again`)) !== null)
    console.log(`${what}: folded at scale 4, unfolded at 2, folded again at 4`);
  await finish();

  const desk = await openPage(browser, url, views[0]);
  await firstPicture(desk.page).catch(() => fail(`${views[0].name}: no picture`));
  const seen = await desk.page.evaluate(async () => {
    const link = document.getElementById('rom-link');
    const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
    const digest = [...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))]
      .map((b) => b.toString(16).padStart(2, '0')).join('');
    return { fold: document.getElementById('fold').hidden,
             textShown: document.getElementById('intro-text').getClientRects().length > 0,
             download: link.getAttribute('download'),
             sameRom: digest === document.getElementById('rom').dataset.sha256,
             fullscreen: document.fullscreenEnabled,
             fullscreenButton: !document.getElementById('fullscreen').hidden };
  });
  if (!seen.fold || !seen.textShown) fail(`${views[0].name}: the text is folded or has a toggle (${JSON.stringify(seen)})`);
  if (seen.download !== 'vexlo.nds' || !seen.sameRom) fail(`the ROM link: ${JSON.stringify(seen)}`);
  if (seen.fullscreen !== seen.fullscreenButton)
    fail(`full screen is ${seen.fullscreen ? '' : 'not '}offered, and the button ${seen.fullscreenButton ? 'shown' : 'hidden'}`);
  if (seen.fullscreen) {
    await desk.page.click('#fullscreen');
    const full = await desk.page.waitForFunction(() => document.fullscreenElement === document.documentElement &&
      document.getElementById('fullscreen').textContent === 'Leave full screen', { timeout: SHOWN })
      .then(() => true).catch(() => false);
    if (!full) fail('a click on "Full screen" did not make the page full screen');
    await expectPicture(desk.page, 'aliased', SHOWN, 'full screen');
    await desk.page.click('#fullscreen');
    const left = await desk.page.waitForFunction(() => !document.fullscreenElement, { timeout: SHOWN })
      .then(() => true).catch(() => false);
    if (!left) fail('a click on "Leave full screen" left the page full screen');
    else console.log('full screen entered and left by the button');
  }
  await desk.finish();
});

// Phones and a tablet turned from landscape to portrait: once the view has settled, the page
// has the scale and the places of a fresh load at the new size, and a tap on L lands on L.
for (const [from, to] of [[{ width: 640, height: 360, deviceScaleFactor: 3, phone: true },
                           { width: 360, height: 640, deviceScaleFactor: 3, phone: true }],
                          [{ width: 844, height: 390, deviceScaleFactor: 3, phone: true },
                           { width: 390, height: 844, deviceScaleFactor: 3, phone: true }],
                          [{ width: 1024, height: 768, deviceScaleFactor: 2, phone: true },
                           { width: 768, height: 1024, deviceScaleFactor: 2, phone: true }]]) scenario(`turned ${from.width}x${from.height} to ${to.width}x${to.height}`, async () => {
  const what = `turned from ${from.width}x${from.height} to ${to.width}x${to.height} at ratio ${to.deviceScaleFactor}`;
  const fresh = await openPage(browser, url, { ...to, name: what });
  await firstPicture(fresh.page).catch(() => fail(`${what}: no picture on a fresh load`));
  await laidOut(fresh.page);
  const place = (page) => page.evaluate(() => {
    const box = (id) => { const r = document.getElementById(id).getBoundingClientRect();
                          return [r.left, r.top, r.width, r.height].map((v) => Math.round(v)).join(); };
    const c = document.getElementById('screens');
    return `scale ${c.dataset.scale}, ${c.dataset.arrangement}, screens ${box('screens')}, ` +
           `L ${box('button-l')}, R ${box('button-r')}`;
  });
  const want = await place(fresh.page);
  await fresh.finish();
  const turned = await openPage(browser, url, { ...from, name: what });
  await firstPicture(turned.page).catch(() => fail(`${what}: no picture before the turn`));
  await chosen.emulate(turned.page, to);
  let got = null;
  for (const until = Date.now() + SHOWN; Date.now() < until && got !== want;) {
    await sleep(100);
    got = await place(turned.page);
  }
  if (got !== want) fail(`${what}: ${got}, where a fresh load has ${want}`);
  else {
    const onL = await turned.page.$eval('#button-l', (b) => {
      const r = b.getBoundingClientRect();
      return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === b;
    });
    if (!onL) fail(`${what}: a tap on L's middle lands elsewhere`);
    else console.log(`${what}: as a fresh load (${want})`);
  }
  await turned.finish();
});

// Stock static hosts, each with its own settings, at the root and under a sub-path: the page
// runs and switches. A host whose site lacks the page's script says why in the first view.
scenario('stock hosts', async () => {
  const hosts = stockHosts(path.join(modules, '..', 'nginx', 'root'));
  if (!hosts["Debian's nginx"]) fail("Debian's nginx is not unpacked in the build (tools/setup/debian-fetch.sh)");
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vexlo-hosts-'));
  try {
    for (const name of Object.keys(hosts)) {
      let host;
      try {
        host = await serveStock(hosts, name, site, work);
      } catch (e) {
        fail(e.message);
        continue;
      }
      try {
        for (const sub of [false, true]) {
          const what = `${name}${sub ? ', the site under /demo/' : ''}`;
          const { page, finish } = await openPage(browser, host.url(sub), views[0]);
          if ((await expectPicture(page, 'aliased', 60000, `${what}, after loading`)) !== null) {
            await page.keyboard.press('r');
            await expectPicture(page, 'antialiased', SHOWN, `${what}, R pressed`);
            // What the page's own requests took over the link on a first visit, whatever the
            // host compresses (the worker's few modules, 15 kB, are in its own timeline).
            const bytes = await page.evaluate(() => [...performance.getEntriesByType('navigation'),
              ...performance.getEntriesByType('resource')].reduce((n, e) => n + e.transferSize, 0));
            console.log(`${what}: the page runs, ${(bytes / 1e6).toFixed(2)} MB downloaded`);
            if (bytes > FIRST_VISIT_BYTES)
              fail(`${what}: a first visit took ${bytes} bytes, more than ${FIRST_VISIT_BYTES}`);
          }
          await finish();
        }
      } finally {
        await host.stop();
      }
    }
    const broken = path.join(work, 'broken');
    fs.cpSync(site, broken, { recursive: true });
    for (const f of fs.readdirSync(broken)) if (/^page\.[0-9a-f]{16}\.js/.test(f)) fs.rmSync(path.join(broken, f));
    const host = await serveStock(hosts, 'python3 -m http.server', broken, work);
    try {
      const page = await plainPage(browser);
      await page.goto(host.url(false), { waitUntil: 'load' });
      await expectStatic(page, 'a site without page.js', [/did not give the browser the page's scripts/],
                         { wait: true });
      await page.close();
    } finally {
      await host.stop();
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});

// A program's longest key names, START and SELECT, fit their buttons in each view (the demo's
// buttons relabelled: the page fits whatever label its words give a button).
for (const view of [views[0], views[5]]) scenario(`long key labels ${view.name}`, async () => {
  const what = `${view.name}, buttons labelled SELECT and START`;
  const { page, finish } = await openPage(browser, url, view);
  await firstPicture(page).catch(() => fail(`${what}: no picture`));
  await page.evaluate(() => {
    document.getElementById('button-l').textContent = 'SELECT';
    document.getElementById('button-r').textContent = 'START';
  });
  // A new layout, as at any change of the view, and one more back at the view's own size.
  await chosen.emulate(page, { ...view, width: view.width + 1 });
  await laidOut(page);
  await chosen.emulate(page, view);
  await laidOut(page);
  await checkLayout(page, what);
  await finish();
});

// Views too small for the screens: the heading begins the first view, and every control is
// reached by scrolling and works.
for (const view of tinyViews) scenario(`tiny view ${view.name}`, async () => {
  const what = `${view.name} view (${view.width}x${view.height})`;
  const { page, finish } = await openPage(browser, url, view);
  await firstPicture(page).catch(() => fail(`${what}: no picture within 60 s`));
  if (!(await page.$eval('#intro h1', (h) => h.getBoundingClientRect().top < innerHeight)))
    fail(`${what}: the heading is not in the first view`);
  let shown = 'aliased';
  for (const id of ['#button-r', '#button-l']) {
    const reached = await page.$eval(id, (b) => {
      b.scrollIntoView({ block: 'center', inline: 'center' });
      const r = b.getBoundingClientRect();
      return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === b;
    });
    if (!reached) {
      fail(`${what}: ${id} cannot be scrolled to`);
      continue;
    }
    await page.click(id);
    shown = other[shown];
    await expectName(page, shown, `${what}, a click on ${id}`);
  }
  await finish();
});

// The licences page fits a phone, styled as the page is.
scenario('licences page', async () => {
  const phone = views.find((v) => v.phone);
  const { page, finish } = await openPage(browser, `${url}licences/`, phone);
  const seen = await page.evaluate(() => ({
    width: window.innerWidth,
    overflow: document.documentElement.scrollWidth - window.innerWidth,
    styled: getComputedStyle(document.body).backgroundColor !== 'rgba(0, 0, 0, 0)',
    scheme: getComputedStyle(document.documentElement).colorScheme,
  }));
  if (seen.overflow > 0) fail(`the licences page is ${seen.overflow} px wider than a phone`);
  // Only a phone's browser lays out a page without a viewport tag at 980 px.
  if (browserName === 'chromium' && seen.width !== phone.width)
    fail(`the licences page is laid out ${seen.width} px wide on a ${phone.width} px phone`);
  if (!seen.styled || !/dark/.test(seen.scheme)) fail(`the licences page is not styled as the page (${JSON.stringify(seen)})`);
  await finish();
});

// Opened as a file, and with JavaScript off (where the browser lets a test turn it off), the
// page says how to open it and shows the two pictures.
scenario('as a file', async () => {
  const page = await plainPage(browser);
  await page.goto(pathToFileURL(path.resolve(site, 'index.html')).href, { waitUntil: 'load' });
  await expectStatic(page, 'as a file', [/make web-serve/]);
  await page.close();
});
scenario('without javascript', async () => {
  const page = await plainPage(browser);
  await page.setJavaScriptEnabled(false);
  await page.goto(url, { waitUntil: 'load' });
  await expectStatic(page, 'without JavaScript', [/needs JavaScript/, /make web-serve/]);
  await page.close();
}, 'chromium');

// A rebuild while the page is open: a reload, and a new visit, show every changed file, none
// stale (the page, its style and its script all change, within a second of the first load).
scenario('rebuild', async () => {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'vexlo-site-'));
  fs.cpSync(site, copy, { recursive: true });
  // Whatever happens inside, the second server and the copy end with the block.
  let rebuilt = null;
  try {
    rebuilt = await serveSite(serveScript, copy);
    const page = await plainPage(browser);
    const loaded = () => firstPicture(page);
    await page.goto(rebuilt.url, { waitUntil: 'load' });
    await loaded();
    // As the build does it: a changed file gets a new name, which index.html, changed too, names.
    const html = path.join(copy, 'index.html');
    const write = (file, text) => {
      fs.writeFileSync(file, text);
      fs.writeFileSync(`${file}.gz`, zlib.gzipSync(text));
    };
    let index = fs.readFileSync(html, 'utf8').replace('<h1>vexlo:', '<h1>vexlo, rebuilt:');
    for (const [pattern, addition] of [[/page\.[0-9a-f]{16}\.css/, '\nh1 { color: rgb(1, 2, 3); }\n'],
                                       [/page\.[0-9a-f]{16}\.js/, '\nwindow.vexloRebuilt = true;\n']]) {
      const name = index.match(pattern)[0];
      const renamed = name.replace(/\.[0-9a-f]{16}\./, '.0123456789abcdef.');
      write(path.join(copy, renamed), fs.readFileSync(path.join(copy, name), 'utf8') + addition);
      index = index.replaceAll(name, renamed);
    }
    write(html, index);
    for (const [how, go] of [['a reload', () => page.reload({ waitUntil: 'load' })],
                             ['a new visit', () => page.goto(rebuilt.url, { waitUntil: 'load' })]]) {
      await go();
      await loaded().catch(() => fail(`after the rebuild and ${how}, no picture`));
      const seen = await page.evaluate(() => {
        const h = document.querySelector('h1');
        return { page: h.textContent.startsWith('vexlo, rebuilt:'),
                 style: getComputedStyle(h).color === 'rgb(1, 2, 3)', script: window.vexloRebuilt === true };
      });
      const stale = Object.keys(seen).filter((k) => !seen[k]);
      if (stale.length) fail(`after a rebuild and ${how}, the old ${stale.join(', ')} still shows`);
    }
    await page.close();
  } finally {
    rebuilt?.stop();
    fs.rmSync(copy, { recursive: true, force: true });
  }
});

scenario('over links', async () => {
  // Over two real links, cold and warm: reported against the targets, never failed on (the
  // machine is shared; make bench prints the same). The slow link shows its progress.
  for (const link of LINKS) {
    const r = await firstPictureOverLink(chosen, url, views[0], link);
    console.log(`over ${link.name}: the first picture ${r.cold.toFixed(0)} ms after navigation ` +
                `cold (target ${link.target}), ${r.warm.toFixed(0)} ms on a second visit ` +
                `(target 1000); a third of the way the page said "${r.midway}"`);
    if (link === LINKS[1] && !/^Loading the emulator: \d+\.\d of \d+\.\d MB$/.test(r.midway ?? ''))
      fail(`over ${link.name}, the page shows no progress while loading: "${r.midway}"`);
    // At a person's pace: the tenths of the download and a few words more, not every chunk.
    const progress = r.heard.filter((t) => /Loading the emulator/.test(t));
    console.log(`over ${link.name}, a screen reader heard ${r.heard.length} announcements: ` +
                `${r.heard.slice(0, 3).join(' / ')} ...`);
    if (progress.length > 12 || r.heard.length > 20)
      fail(`over ${link.name}, a screen reader hears ${r.heard.length} announcements ` +
           `(${progress.length} of progress): ${r.heard.slice(0, 6).join(' / ')} ...`);
  }
}, 'chromium');

scenario('stalled download', async () => {
  // A download that stalls is said to, and one that fails says so in place of the screens.
  const page = await plainPage(browser);
  const client = await page.createCDPSession();
  const held = [];
  client.on('Fetch.requestPaused', (e) => held.push(e.requestId));
  await client.send('Fetch.enable', { patterns: [{ urlPattern: '*.wasm*' }] });
  await page.goto(url, { waitUntil: 'load' });
  const stalled = await shownText(page, 'loading-text', 'stalled', 20000);
  if (!stalled) fail('a download that brings nothing is never said to have stalled');
  else console.log(`a stalled download: "${stalled}"`);
  for (const requestId of held)
    await client.send('Fetch.failRequest', { requestId, errorReason: 'ConnectionReset' }).catch(() => {});
  const failed = await shownText(page, 'message', 'broke off at .* check the connection', SHOWN);
  if (!failed) fail('a download that breaks off is not said to have, as the connection\'s fault');
  else console.log(`a download broken off: "${failed}"`);
  await page.close();
}, 'chromium');

scenario('server faults', async () => {
  // The server's faults, said as its own, with a way to try again: a core it does not have,
  // one that is no module, one with its last byte flipped (still a valid module), a gzip of it
  // that does not inflate and a ROM with a byte flipped; a core damaged only once (as in a
  // cache, then mended on the server) boots, and so does a core that comes inflated already,
  // as from a host that sends the .gz with Content-Encoding.
  const file = (dir, pattern) =>
    fs.readFileSync(path.join(dir, fs.readdirSync(dir).find((f) => pattern.test(f))));
  const flipped = (bytes) => { const b = Buffer.from(bytes); b[b.length - 1] ^= 0x01; return b; };
  const body = (bytes) => ({ responseCode: 200, body: Buffer.from(bytes).toString('base64') });
  const core = file(path.join(site, 'core'), /^melonds_libretro\.[0-9a-f]{16}\.wasm$/);
  const rom = file(site, /^rom\.[0-9a-f]{16}\.nds$/);
  const coreGzip = file(path.join(site, 'core'), /^melonds_libretro\.[0-9a-f]{16}\.wasm\.gz$/);
  const middleFlipped = (bytes) => { const b = Buffer.from(bytes); b[b.length >> 1] ^= 0x10; return b; };
  for (const [how, pattern, answers, said] of [
    ['a core the server does not have', '*.wasm*', [{ responseCode: 404 }], 'does not have .*HTTP 404.*site is incomplete'],
    ['a core that is no module', '*.wasm*', [body('not a module')], 'arrived damaged.*broken copy'],
    ['a core with a byte flipped', '*.wasm*', [body(flipped(core))], 'arrived damaged.*broken copy'],
    ["a core's gzip that does not inflate", '*.wasm*', [body(middleFlipped(coreGzip))], 'wasm arrived damaged.*broken copy'],
    ['a ROM with a byte flipped', '*.nds*', [body(flipped(rom))], 'rom\\.[0-9a-f]+\\.nds arrived damaged'],
    ['a core damaged once, then whole', '*.wasm*', [body(flipped(core)), null], null],
    ['a core sent inflated already', '*.wasm*', [body(core)], null],
  ]) {
    const p = await plainPage(browser);
    const c = await p.createCDPSession();
    let asked = 0;
    c.on('Fetch.requestPaused', (e) => {
      const answer = answers[Math.min(asked++, answers.length - 1)];
      (answer ? c.send('Fetch.fulfillRequest', { requestId: e.requestId, responseHeaders: [], ...answer })
              : c.send('Fetch.continueRequest', { requestId: e.requestId })).catch(() => {});
    });
    await c.send('Fetch.enable', { patterns: [{ urlPattern: pattern }] });
    await p.goto(url, { waitUntil: 'load' });
    if (!said) {
      await firstPicture(p).then(() => console.log(`${how}: boots`))
        .catch(() => fail(`${how}: no picture (it was asked for ${asked} times)`));
      await p.close();
      continue;
    }
    const told = await shownText(p, 'message', said, SHOWN);
    if (!told) {
      const shown = await p.evaluate(() => document.getElementById('message').textContent);
      fail(`${how}: the page says "${shown}"`);
    } else if (/\.\s*\./.test(told)) fail(`${how}: "${told}" doubles its full stop`);
    else if (!(await p.$('#message #retry'))) fail(`${how}: no way to try again`);
    else console.log(`${how}: "${told}"`);
    // Try again loads the page anew: with the server whole again, it boots.
    if (told && asked === 1 && answers.length === 1) {
      await c.send('Fetch.disable');
      await Promise.all([p.waitForNavigation({ waitUntil: 'load' }), p.click('#message #retry')])
        .catch((e) => fail(`${how}: Try again did not load the page again: ${e.message}`));
      await firstPicture(p).then(() => console.log(`${how}: Try again boots once the server is whole`))
        .catch(() => fail(`${how}: no picture after Try again`));
    }
    await p.close();
  }
}, 'chromium');

// A link that is lost mid-load, every connection reset and new ones refused (through a relay,
// in both browsers): early, among the page's scripts, and late, in the core's download; and
// late with the open connections left silent, as a browser that never sees the reset meets it
// (Firefox on a fresh Debian). The page says it is the connection's fault, with a way to try
// again and no error of its own; with the link back, Try again boots.
for (const [limit, silent] of [[300e3, false], [1.1e6, false], [1.1e6, true]])
  scenario(`lost link ${limit / 1e6} MB${silent ? ' silent' : ''}`, async () => {
  const what = `a link lost after ${limit / 1e6} MB${silent ? ', silent' : ''}`;
  const relay = await resetRelay(Number(new URL(url).port), limit, { silent });
  const page = await plainPage(browser);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  try {
    await page.goto(relay.url, { waitUntil: 'domcontentloaded' }).catch(() => {});
    const told = await messageWithRetry(page, SHOWN);
    if (!relay.broken()) fail(`${what}: the page loaded before the link was lost`);
    else if (!told) {
      const state = await page.evaluate(() => ({
        root: document.documentElement.className,
        loading: document.getElementById('loading-text')?.textContent,
        message: document.getElementById('message')?.hidden ? null : document.getElementById('message')?.textContent,
        note: document.getElementById('static-note')?.hidden ? null : document.getElementById('static-note')?.textContent,
      })).catch((e) => e.message);
      fail(`${what}: no message with a way to try again: ${JSON.stringify(state)}`);
    }
    else if (!/broke off.*check the connection/i.test(told)) fail(`${what}: the page says "${told}"`);
    else console.log(`${what}: "${told}"`);
    for (const e of errors) fail(`${what}: the page threw: ${e}`);
    if (told) {
      relay.up();
      await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#retry')])
        .catch((e) => fail(`${what}: Try again did not load the page again: ${e.message}`));
      await firstPicture(page).then(() => console.log(`${what}: Try again boots once the link is back`))
        .catch(() => fail(`${what}: no picture after Try again`));
    }
  } finally {
    await page.close();
    await relay.close();
  }
});

// Where the emulator cannot run, the page says why in plain words beside the two pictures, in
// the first view, and shows no buttons that would do nothing.
scenario('without webassembly', async () => {
  const { page, finish } = await openPage(browser, url, { ...views[0], withoutWasm: true });
  await expectStatic(page, 'without WebAssembly', [/cannot run WebAssembly/], { wait: true });
  await finish();
});

// Where the start-up fails after the worker and the download have begun (here a browser without
// ResizeObserver, which the layout needs), the page says so and ends them both: nobody would see
// the frames, and a phone would go on fetching the core's 5 MB for nothing. The page's workers
// and fetches are watched from inside it, since a worker ended at once never reaches the
// debugger.
scenario('without resizeobserver', async () => {
  const view = { ...views[0], name: 'desktop without ResizeObserver' };
  const page = await plainPage(browser, view);
  await page.evaluateOnNewDocument(() => {
    delete window.ResizeObserver;
    const seen = window.vexloSeen = { workers: [], fetches: [] };
    const { Worker: MadeWorker, fetch: fetched } = window;
    window.Worker = class extends MadeWorker {
      constructor(...args) {
        super(...args);
        this.seen = { ended: false };
        seen.workers.push(this.seen);
      }
      terminate() {
        this.seen.ended = true;
        super.terminate();
      }
    };
    window.fetch = (url, init) => {
      const mine = { url: String(url), signal: init?.signal ?? null, settled: false };
      seen.fetches.push(mine);
      const answer = fetched(url, init);
      answer.then(() => { mine.settled = true; }, () => { mine.settled = true; });
      return answer;
    };
  });
  await page.goto(url, { waitUntil: 'load' });
  await expectStatic(page, view.name, [/cannot run in this browser: .*ResizeObserver/], { wait: true });
  // Once every fetch has settled, what the page made of each end has run too.
  await page.waitForFunction(() => vexloSeen.fetches.every((f) => f.settled), { timeout: 60000 })
    .catch(() => fail(`${view.name}: the page's downloads did not settle within a minute`));
  const seen = await page.evaluate(() => {
    const message = document.getElementById('message');
    const name = (f) => f.url.split('/').pop();
    return {
      problem: message.hidden ? null : message.textContent,
      workers: vexloSeen.workers.length,
      running: vexloSeen.workers.filter((w) => !w.ended).length,
      fetches: vexloSeen.fetches.map(name),
      going: vexloSeen.fetches.filter((f) => !f.signal?.aborted).map(name),
    };
  });
  if (seen.workers === 0 || seen.fetches.length === 0)
    fail(`${view.name}: the page failed before it made a worker (${seen.workers}) or a download ` +
         `(${seen.fetches.join(', ')}), so this shows nothing`);
  else if (seen.running) fail(`${view.name}: the page left ${seen.running} of its workers running`);
  else if (seen.going.length) fail(`${view.name}: the page left its download of ${seen.going.join(', ')} going`);
  else if (seen.problem !== null) fail(`${view.name}: the ended download said a problem after all: "${seen.problem}"`);
  else console.log(`${view.name}: its worker and downloads (${seen.fetches.join(', ')}) ended`);
  await page.close();
});

// A browser too slow for the console's pace says so, once, and still shows the picture with
// nothing over it. CPU throttling reaches only the page's thread, never its worker: the
// emulator's worker is made slow by pausing it in the debugger, 0.8 s of every 1.8 s (Chromium
// alone offers that).
scenario('too slow', async () => {
  const slowView = { ...views[0], name: 'desktop, emulator paused often' };
  const slow = await plainPage(browser, slowView);
  let worker = null, noted = false;
  slow.on('workercreated', (w) => { worker = w; });
  await slow.goto(url, { waitUntil: 'load' });
  const stalls = (async () => {
    for (let waited = 0; !worker && waited < 30000; waited += 100) await sleep(100);
    if (!worker) return;
    await worker.client.send('Debugger.enable');
    while (!noted) {
      await sleep(1000);
      await worker.client.send('Debugger.pause').catch(() => {});
      await sleep(800);
      await worker.client.send('Debugger.resume').catch(() => {});
    }
  })();
  // The pace is judged over each run of frames after the first (about 20 s here); the bound is
  // only for a note that never comes.
  const note = await slow.waitForFunction(() => {
    const p = document.getElementById('pace');
    return !p.hidden && p.textContent;
  }, { timeout: 180000, polling: 500 }).then((h) => h.jsonValue()).catch(() => null);
  noted = true;
  await stalls;
  if (!worker) fail(`${slowView.name}: the page started no worker`);
  else if (!note || !/frames a second, slower than the console/.test(note))
    fail(`${slowView.name}: the page never said it runs slow (it says ${JSON.stringify(note)})`);
  else console.log(`${slowView.name}: "${note}"`);
  await checkLayout(slow, slowView.name);
  await expectPicture(slow, 'aliased', SHOWN, `${slowView.name}, once said`);
  await slow.close();
}, 'chromium');

if (wanted === '--list') {
  for (const s of scenarios) console.log(s.name);
  process.exit(0);
}
const chosenScenarios = wanted ? scenarios.filter((s) => s.name === wanted) : scenarios;
if (chosenScenarios.length === 0) {
  console.error(`no scenario ${wanted} in ${browserName} (--list names them)`);
  process.exit(2);
}
if (!chosen) {
  console.log(`SKIPPED: no ${browserName} on PATH`);
  process.exit(SKIP);
}
try {
  browser = await launchOrSkip(chosen, browserName);
} catch (e) {
  console.log(`FAIL: ${browserName} at ${chosen.executablePath} cannot start: ${e.message.split('\n')[0]}`);
  process.exit(1);
}
const server = await serveSite(serveScript, site);
url = server.url;
try {
  for (const s of chosenScenarios) {
    console.log(`${browserName}: ${s.name}`);
    await s.run();
  }
} finally {
  await chosen.close();
  server.stop();
}
// The server's log is shown only when something failed.
if (failures.length) console.log(`the server's log, last lines:\n${server.log()}`);
const ran = wanted ?? 'every scenario';
console.log(failures.length ? `web test (${browserName}, ${ran}): ${failures.length} failed`
                            : `web test (${browserName}, ${ran}) passed`);
process.exit(failures.length ? 1 : 0);
