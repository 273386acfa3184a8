// examples/touch's own page (vexlo_web) in a browser, headless, served by tools/web/serve.py on
// 127.0.0.1: a click of the mouse on the lower screen and a drag with it held (a desktop's
// view), a finger's tap on it (a phone's view, touch events), and the page's X button, each
// checked on the canvas, every pixel of the lower screen: a 3x3 dot where each touch fell and
// nothing else lit; the upper screen's X box lit while X is held. Exit status 77 (a skip) only
// where the browser is not installed, or this system gives it no sandbox.
//
//   node touch_page.mjs BROWSER SITE_DIR NODE_MODULES SERVE_SCRIPT
import path from 'node:path';
import { SKIP, browserKind, firstPicture, launchOrSkip, serveSite } from '../../tools/browser/browsers.mjs';
import { SCREEN_HEIGHT as H, SCREEN_WIDTH as W } from '../../tools/facts/console.mjs';

const [name, site, modules, serveScript] = process.argv.slice(2).map((a, i) => (i > 0 ? path.resolve(a) : a));
const failures = [];
const fail = (message) => { failures.push(message); console.error(`FAIL: ${message}`); };
const SHOWN = 30000;

const kind = browserKind(name, modules);
if (!kind) {
  console.log(`SKIPPED: no ${name} on PATH`);
  process.exit(SKIP);
}

// Both screens from the canvas, each console pixel read at the middle of its square, as 24-bit
// colours; and where a console pixel of the lower screen lies in the view.
const screens = (page) => page.evaluate((w, h) => {
  const canvas = document.getElementById('screens');
  if (canvas.hidden) return { problem: document.getElementById('message').textContent || 'no picture' };
  const k = Number(canvas.dataset.scale), side = canvas.dataset.arrangement === 'side-by-side';
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const at = (x, y) => {
    const [fx, fy] = side ? [x + (y >= h ? w : 0), y % h] : [x, y];
    const i = 4 * ((fy * k + (k >> 1)) * canvas.width + fx * k + (k >> 1));
    return data[i] << 16 | data[i + 1] << 8 | data[i + 2];
  };
  const lower = [], upper = [];
  for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) { upper.push(at(x, y)); lower.push(at(x, y + h)); }
  return { upper, lower };
}, W, H);

const pointAt = (page, x, y) => page.evaluate((x, y, w, h) => {
  const canvas = document.getElementById('screens');
  const box = canvas.getBoundingClientRect(), k = Number(canvas.dataset.scale);
  const side = canvas.dataset.arrangement === 'side-by-side';
  const perCss = box.width / canvas.width;
  const [fx, fy] = side ? [x + w, y] : [x, y + h];
  return { x: box.left + (fx + 0.5) * k * perCss, y: box.top + (fy + 0.5) * k * perCss };
}, x, y, W, H);

// The X box's middle on the upper screen, and its colours.
const X_BOX = 24 * W + 24, GREY = 0x212121, RED = 0xff0000;

// Waits for the lower screen to hold exactly the dots at points, with the pen's box unlit (the
// touch over), and the X box as xLit says.
async function expectDots(page, points, what, xLit = false) {
  const lit = new Set();
  for (const [x, y] of points)
    for (let dy = -1; dy <= 1; dy++)
      for (let dx = -1; dx <= 1; dx++)
        if (x + dx >= 0 && x + dx < W && y + dy >= 0 && y + dy < H) lit.add((y + dy) * W + x + dx);
  let why = '';
  for (const until = Date.now() + SHOWN; Date.now() < until;) {
    const got = await screens(page);
    if (got.problem) why = got.problem;
    else {
      const wrong = got.lower.findIndex((p, i) => (p !== 0) !== lit.has(i));
      const penBox = got.upper[24 * W + 8 + 3 * 40 + 16];
      const xBox = got.upper[X_BOX];
      if (wrong < 0 && penBox === GREY && xBox === (xLit ? RED : GREY)) return;
      why = wrong >= 0 ? `the lower screen's pixel (${wrong % W}, ${Math.floor(wrong / W)}) is #${got.lower[wrong].toString(16)}`
        : `the pen's box is #${penBox.toString(16)}, the X box #${xBox.toString(16)}`;
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  fail(`${what}: ${why}`);
}

const browser = await launchOrSkip(kind, name);
const server = await serveSite(serveScript, site);
try {
  for (const view of [{ width: 1280, height: 800, deviceScaleFactor: 1, name: 'desktop' },
                      { width: 360, height: 640, deviceScaleFactor: 3, phone: true, name: 'small phone' }]) {
    const page = await browser.newPage();
    const errors = [];
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(String(e)));
    await kind.emulate(page, view);
    await page.goto(server.url, { waitUntil: 'load' });
    await firstPicture(page).catch(() => fail(`${view.name}: no picture within 60 s`));
    await expectDots(page, [], `${view.name}, at first`);
    const dots = [];
    if (!view.phone) {
      let p = await pointAt(page, 100, 50);
      await page.mouse.click(p.x, p.y);
      dots.push([100, 50]);
      await expectDots(page, dots, `${view.name}, a click at (100, 50)`);
      p = await pointAt(page, 0, 191);
      await page.mouse.move(p.x, p.y);
      await page.mouse.down();
      await new Promise((r) => setTimeout(r, 200));
      const q = await pointAt(page, 3, 189);
      await page.mouse.move(q.x, q.y);
      await new Promise((r) => setTimeout(r, 200));
      await page.mouse.up();
      dots.push([0, 191], [3, 189]);
      await expectDots(page, dots, `${view.name}, a drag from (0, 191) to (3, 189)`);
      // A click on the upper screen touches nothing.
      await page.mouse.click(p.x, p.y - H * 2);
      await new Promise((r) => setTimeout(r, 200));
      await expectDots(page, dots, `${view.name}, a click on the upper screen`);
    } else {
      const p = await pointAt(page, 255, 0);
      await page.touchscreen.tap(p.x, p.y);
      dots.push([255, 0]);
      await expectDots(page, dots, `${view.name}, a finger's tap at (255, 0)`);
    }
    const button = await page.$('#button-x');
    const box = await button.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await expectDots(page, dots, `${view.name}, the X button held`, true);
    await page.mouse.up();
    await expectDots(page, dots, `${view.name}, the X button let go`);
    for (const e of errors) fail(`${view.name}: the page logged an error: ${e}`);
    console.log(`${view.name}: the touches drawn where they fell, X lit while its button is down`);
    await page.close();
  }
} finally {
  await server.stop();
  await kind.close();
}
if (failures.length) {
  console.log(`examples/touch's page in ${name}: ${failures.length} failed`);
  process.exit(1);
}
console.log(`examples/touch's page in ${name} passed`);
