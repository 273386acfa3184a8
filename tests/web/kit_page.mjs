// A kit program's own web page (vexlo_web) in Chromium, headless, served by tools/web/serve.py on
// 127.0.0.1: examples/fill's. It carries the program's title, words and keys, not the demo's; the
// ROM runs: the lower screen blue, red after A by its keyboard key, blue again after a click on
// its button, red after a touch on it (a phone's view, where the text folds if it must); the
// ROM downloads under its own name; axe-core finds nothing against the page. Exit status 77 (a skip) only where Chromium is not installed,
// or this system gives it no sandbox.
//
//   node kit_page.mjs SITE_DIR NODE_MODULES SERVE_SCRIPT TITLE
import path from 'node:path';
import { SKIP, accessibilityViolations, browserKind, firstPicture, launchOrSkip,
         serveSite } from '../../tools/browser/browsers.mjs';
import { SCREEN_HEIGHT as H, SCREEN_WIDTH as W } from '../../tools/facts/console.mjs';

const [site, modules, serveScript, title] = process.argv.slice(2).map((a, i) => (i < 3 ? path.resolve(a) : a));
const failures = [];
const fail = (message) => { failures.push(message); console.error(`FAIL: ${message}`); };
const SHOWN = 30000;

const chromium = browserKind('chromium', modules);
if (!chromium) {
  console.log('SKIPPED: no chromium on PATH');
  process.exit(SKIP);
}

// The colours each screen shows, from the canvas (every console pixel a square of it), as
// '#rrggbb' strings: one each when a screen is uniform.
const colours = (page) => page.evaluate((w, h) => {
  const canvas = document.getElementById('screens');
  if (canvas.hidden) return { problem: document.getElementById('message').textContent || 'no picture' };
  const k = Number(canvas.dataset.scale), side = canvas.dataset.arrangement === 'side-by-side';
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const seen = [new Set(), new Set()];
  for (let y = 0; y < 2 * h; y += 3)
    for (let x = 0; x < w; x += 3) {
      const [px, py] = side ? [x + (y >= h ? w : 0), y % h] : [x, y];
      const i = 4 * (py * k * canvas.width + px * k);
      seen[y >= h ? 1 : 0].add(`#${[0, 1, 2].map((c) => data[i + c].toString(16).padStart(2, '0')).join('')}`);
    }
  return { upper: [...seen[0]].join(), lower: [...seen[1]].join() };
}, W, H);

async function expectLower(page, want, what) {
  let got = null;
  for (const until = Date.now() + SHOWN; Date.now() < until;) {
    got = await colours(page);
    if (got.upper === '#ffffff' && got.lower === want) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  fail(`${what}: ${JSON.stringify(got)}, want the upper screen #ffffff and the lower ${want}`);
}

const blue = '#0000ff', red = '#ff0000';
// A skip only where this system gives Chromium no sandbox; any other failure to start is one.
const browser = await launchOrSkip(chromium, 'chromium');
const server = await serveSite(serveScript, site);
try {
  for (const view of [{ width: 1280, height: 800, deviceScaleFactor: 1, name: 'desktop' },
                      { width: 360, height: 640, deviceScaleFactor: 3, phone: true, name: 'small phone' }]) {
    const page = await browser.newPage();
    const errors = [];
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(String(e)));
    await chromium.emulate(page, view);
    await page.goto(server.url, { waitUntil: 'load' });
    const words = await page.evaluate(() => ({
      title: document.title, heading: document.querySelector('h1').textContent,
      text: document.getElementById('intro-text').textContent.replace(/\s+/g, ' '),
      keys: [...document.querySelectorAll('#stage button[data-key]')].map((b) => b.dataset.key).join(),
      rendering: Boolean(document.getElementById('rendering')),
      download: document.getElementById('rom-link').getAttribute('download'),
    }));
    if (words.title !== title || words.heading !== title) fail(`${view.name}: titled ${JSON.stringify(words)}`);
    if (!/lower screen is all blue/.test(words.text) || /segment/.test(words.text))
      fail(`${view.name}: the text is not the program's: ${words.text}`);
    if (!/A: X/.test(words.text)) fail(`${view.name}: the text does not say which key presses A: ${words.text}`);
    if (words.keys !== 'A' || words.rendering) fail(`${view.name}: keys ${words.keys}, a rendering named: ${words.rendering}`);
    if (words.download !== 'fill.nds') fail(`${view.name}: the ROM downloads as ${words.download}`);
    await firstPicture(page).catch(() => fail(`${view.name}: no picture within 60 s`));
    await expectLower(page, blue, `${view.name}, at first`);
    await page.keyboard.press('x');
    await expectLower(page, red, `${view.name}, X pressed (A)`);
    await page.click('#button-a');
    await expectLower(page, blue, `${view.name}, a click on A`);
    await page.tap('#button-a');
    await expectLower(page, red, `${view.name}, a touch on A`);
    const placed = await page.evaluate(() => {
      const inView = (r) => r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight;
      const c = document.getElementById('screens').getBoundingClientRect();
      const b = document.getElementById('button-a').getBoundingClientRect();
      return { scale: Number(document.getElementById('screens').dataset.scale), screens: inView(c), button: inView(b),
               overlaps: b.right > c.left && b.left < c.right && b.bottom > c.top && b.top < c.bottom };
    });
    if (!placed.screens || !placed.button || placed.overlaps) fail(`${view.name}: ${JSON.stringify(placed)}`);
    for (const v of await accessibilityViolations(page, modules)) fail(`${view.name}: axe-core: ${v}`);
    for (const e of errors) fail(`${view.name}: the page logged an error: ${e}`);
    console.log(`${view.name}: "${words.title}", blue, then red after X, blue after a click on A, red after a touch, at scale ${placed.scale}`);
    await page.close();
  }
} finally {
  await server.stop();
  await chromium.close();
}
if (failures.length) {
  console.log(`the kit's page: ${failures.length} failed`);
  process.exit(1);
}
console.log("the kit's page passed");
