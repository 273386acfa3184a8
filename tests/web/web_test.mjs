// The demo's web page in Debian's Chromium, headless, driven by puppeteer-core against the page
// served by tools/web/serve.sh on 127.0.0.1: the aliased picture must appear, a tap of L on the
// keyboard (shorter than a frame) switch it to the anti-aliased one and the on-screen R button
// back, each compared with the fixtures at the centre of every console pixel; no request may
// leave 127.0.0.1 and the page may log no error. Prints the time to the first picture and the
// page's weight. Exit status 77 (a skip) only where Chromium cannot start.
//
//   node web_test.mjs SITE_DIR NODE_MODULES FIXTURES_DIR SERVE_SCRIPT
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const [site, modules, fixtures, serveScript] = process.argv.slice(2);
const require = createRequire(path.join(modules, 'x.js'));
const puppeteer = require('puppeteer-core');
const { PNG } = require('pngjs');

const SKIP = 77;
const failures = [];
const fail = (message) => { failures.push(message); console.error(`FAIL: ${message}`); };

// The numbers on each line of a fixture.
const fixtureRows = (name) => fs.readFileSync(path.join(fixtures, name), 'utf8').split('\n')
  .filter((line) => line.trim()).map((line) => line.trim().split(/\s+/).map(Number));

// The expected lower screen, as 5-bit channels, from the fixtures the C++ tests read too.
function expectedLower(picture) {
  const pixels = new Uint16Array(256 * 192);
  const grey = (level) => level * 1057;
  if (picture === 'aliased') {
    for (const [x, y] of fixtureRows('aliased.txt')) pixels[y * 256 + x] = 0x7fff;
  } else {
    for (const [x, y, upper, lower] of fixtureRows('antialiased.txt')) {
      pixels[y * 256 + x] = grey(upper);
      pixels[(y + 1) * 256 + x] = grey(lower);
    }
  }
  return pixels;
}
const pictures = { aliased: expectedLower('aliased'), antialiased: expectedLower('antialiased') };

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

async function waitForServer(url) {
  for (let i = 0; i < 100; i++) {
    try {
      if ((await fetch(url)).ok) return;
    } catch {}
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`nothing answers at ${url}`);
}

function findChromium() {
  if (process.env.VEXLO_CHROMIUM) return process.env.VEXLO_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  return null;
}

// The lower screen as shown, read at the centre of each console pixel: largest difference of a
// 5-bit channel from the picture's, or Infinity if the canvas is not the screens' shape.
async function distanceTo(page, picture) {
  const box = await page.evaluate(() => {
    const canvas = document.querySelector('#game canvas');
    if (!canvas) return null;
    const r = canvas.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  if (!box || box.width < 256 || Math.abs(box.width / box.height - 256 / 384) > 0.01) return Infinity;
  const png = PNG.sync.read(await page.screenshot({ clip: box, type: 'png' }));
  const scale = png.width / 256;
  const want = pictures[picture];
  let worst = 0;
  for (let y = 0; y < 192; y++) {
    for (let x = 0; x < 256; x++) {
      const px = Math.floor((x + 0.5) * scale), py = Math.floor((192 + y + 0.5) * scale);
      const i = 4 * (py * png.width + px);
      const w = want[y * 256 + x];
      const channels = [png.data[i] >> 3, png.data[i + 1] >> 3, png.data[i + 2] >> 3];
      const wanted = [w & 31, (w >> 5) & 31, (w >> 10) & 31];
      for (let c = 0; c < 3; c++) worst = Math.max(worst, Math.abs(channels[c] - wanted[c]));
    }
  }
  return worst;
}

// Waits until the lower screen shows picture, exactly or within one grey level; returns the
// milliseconds it took, or fails after timeoutMs.
async function expectPicture(page, picture, timeoutMs, what) {
  const start = Date.now();
  let distance = Infinity;
  while (Date.now() - start < timeoutMs) {
    distance = await distanceTo(page, picture);
    if (distance <= 1) {
      console.log(`${what}: the ${picture} picture (${distance === 0 ? 'exact' : 'within one level'})`);
      return Date.now() - start;
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  fail(`${what}: no ${picture} picture within ${timeoutMs} ms (closest channel off by ${distance})`);
  return null;
}

const port = await freePort();
const server = spawn('sh', [serveScript, site], { env: { ...process.env, PORT: String(port) },
                                                  stdio: ['ignore', 'pipe', 'inherit'] });
let browser = null;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vexlo-chromium-'));
try {
  const url = `http://127.0.0.1:${port}/`;
  await waitForServer(url);
  const executablePath = findChromium();
  if (!executablePath) {
    console.log('SKIPPED: no Chromium on PATH (Debian package chromium) and VEXLO_CHROMIUM unset');
    process.exit(SKIP);
  }
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu',
                '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  // Chromium refuses to start as root with its sandbox; users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  try {
    browser = await puppeteer.launch({ executablePath, headless: true, args, userDataDir: profile });
  } catch (e) {
    console.log(`SKIPPED: Chromium at ${executablePath} cannot start: ${e.message.split('\n')[0]}`);
    process.exit(SKIP);
  }
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 1280 });
  const offSite = [], errors = [];
  let bytes = 0, requests = 0;
  page.on('request', (r) => {
    const u = new URL(r.url());
    requests++;
    if ((u.protocol === 'http:' || u.protocol === 'https:' || u.protocol === 'ws:' ||
         u.protocol === 'wss:') && u.hostname !== '127.0.0.1')
      offSite.push(r.url());
  });
  // What came over the wire from the server; blob: URLs are the emulator unpacking its core.
  page.on('response', (r) => {
    if (r.url().startsWith(url)) bytes += Number(r.headers()['content-length'] || 0);
  });
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));

  const started = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  const first = await expectPicture(page, 'aliased', 60000, 'after loading');
  if (first !== null)
    console.log(`first picture: ${Date.now() - started} ms after navigation, cold cache (target 5,000)`);
  const scale = await page.$eval('#console', (e) => e.dataset.scale);
  console.log(`page: ${requests} requests, ${(bytes / 1048576).toFixed(2)} MB; screens at scale ${scale}`);

  // Taps of 5 ms, shorter than a frame, on the keyboard; then the on-screen buttons.
  const tap = async (key) => { await page.keyboard.down(key); await new Promise((r) => setTimeout(r, 5)); await page.keyboard.up(key); };
  await tap('l');
  await expectPicture(page, 'antialiased', 10000, 'a 5 ms tap of L');
  await page.click('#button-r');
  await expectPicture(page, 'aliased', 10000, 'a click on the on-screen R');
  await tap('q');
  await expectPicture(page, 'antialiased', 10000, 'a 5 ms tap of Q');
  await tap('w');
  await expectPicture(page, 'aliased', 10000, 'a 5 ms tap of W');
  await page.tap('#button-l');
  await expectPicture(page, 'antialiased', 10000, 'a touch on the on-screen L');

  for (const u of offSite) fail(`request off 127.0.0.1: ${u}`);
  for (const e of errors) fail(`the page logged an error: ${e}`);
} finally {
  if (browser) await browser.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(failures.length ? `web test: ${failures.length} failed` : 'web test passed');
process.exit(failures.length ? 1 : 0);
