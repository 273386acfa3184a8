// Runs a ROM in melonDS (the WebAssembly build of its libretro core) under plain Node.js, one
// frame for each line of its standard input: the line is the keys held through that frame, the
// console's key bits (KEYPAD_BITS) as a decimal number. After each frame it writes both screens,
// upper first, as 256x384 little-endian 15-bit console pixels to its standard output. It stops
// at the end of its input.
//
//   node run-melonds.mjs CORE_DIR ROM
//
// CORE_DIR holds core/ and pngjs/ as fetch.sh installs them. Exit status 1 with a message on any
// failure.
import fs from 'node:fs';
import { createRequire } from 'node:module';

const [coreDir, romPath] = process.argv.slice(2);
const fail = (message) => {
  process.stderr.write(`run-melonds: ${message}\n`);
  process.exit(1);
};
if (!romPath) fail('usage: node run-melonds.mjs CORE_DIR ROM < KEYS');
// Standard output carries the frames and nothing else.
for (const method of ['log', 'info', 'warn', 'debug']) console[method] = (...a) => log(a.join(' '));

// One line of standard input, without its newline, or null at its end. Blocking reads: the frames
// are paced by whoever writes the keys.
let pending = '';
const chunk = Buffer.alloc(4096);
function readLine() {
  for (;;) {
    const newline = pending.indexOf('\n');
    if (newline >= 0) {
      const line = pending.slice(0, newline);
      pending = pending.slice(newline + 1);
      return line;
    }
    let n;
    try {
      n = fs.readSync(0, chunk, 0, chunk.length, null);
    } catch (e) {
      if (e.code === 'EAGAIN') { Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 1); continue; }
      if (e.code === 'EOF') return null;
      throw e;
    }
    if (n === 0) return pending === '' ? null : readLine.flush();
    pending += chunk.toString('latin1', 0, n);
  }
}
// Blocking writes as well, should the pipe have been made non-blocking.
function writeAll(bytes) {
  for (let written = 0; written < bytes.length;) {
    try {
      written += fs.writeSync(1, bytes, written);
    } catch (e) {
      if (e.code !== 'EAGAIN') throw e;
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 1);
    }
  }
}
readLine.flush = () => { const line = pending; pending = ''; return line; };

// libretro joypad ids of KEYPAD_BITS in order: A B SELECT START RIGHT LEFT UP DOWN R L X Y.
// Bit 12 (the pen) has none; bit 13 (the lid) is the core's "Close lid", L3, closed while held.
const joypadIds = [8, 0, 2, 3, 7, 6, 4, 5, 11, 10, 9, 1, null, 14];
// Passes after start that produce no picture yet, before the harness gives up.
const startupPasses = 30;

// The browser the frontend expects, as far as it looks: no canvas context, no network.
const queued = [];
const noop = () => {};
const element = () => ({ getContext: () => null, style: {}, addEventListener: noop, removeEventListener: noop });
Object.assign(globalThis, {
  window: globalThis,
  addEventListener: noop,
  removeEventListener: noop,
  devicePixelRatio: 1,
  resizeTo: noop,
  document: { createElement: element, getElementById: () => null, querySelector: () => null,
              addEventListener: noop, removeEventListener: noop, body: { appendChild: noop } },
  navigator: { userAgent: 'node' },
  ResizeObserver: class { observe() {} unobserve() {} disconnect() {} },
  screen: { width: 256, height: 384 },
  requestAnimationFrame: (cb) => queued.push(cb),
  cancelAnimationFrame: noop,
  fetch: () => { throw new Error('no network for the emulator'); },
  WebSocket: class { constructor() { throw new Error('no network for the emulator'); } },
});

const require = createRequire(import.meta.url);
const { PNG } = require(`${coreDir}/pngjs/lib/png.js`);
const factory = require(`${coreDir}/core/melonds_libretro.js`);
function log(t) { if (process.env.VEXLO_RETRO_LOG) process.stderr.write(`${t}\n`); }
let rom;
try {
  rom = fs.readFileSync(romPath);
} catch (e) {
  fail(`cannot read ROM ${romPath}: ${e.message}`);
}

const Module = await factory({
  noInitialRun: true,
  wasmBinary: fs.readFileSync(`${coreDir}/core/melonds_libretro.wasm`),
  canvas: element(),
  print: log,
  printErr: log,
  locateFile: (p) => `${coreDir}/core/${p}`,
  callbacks: {
    // The default touch mode draws a cursor on the lower screen.
    setupCoreSettingFile: (path) => {
      Module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      Module.FS.writeFile(path, 'melonds_touch_mode = "disabled"\n');
    },
  },
});
Module.FS.mkdirTree('/home/web_user/.config/retroarch');
Module.FS.writeFile('/home/web_user/.config/retroarch/retroarch.cfg', [
  'video_driver = "null"', 'audio_driver = "null"', 'input_driver = "emulatorjs"',
  'menu_driver = "null"', 'video_gpu_screenshot = false', 'config_save_on_exit = false', ''].join('\n'));
Module.FS.writeFile('/rom.nds', rom);
Module.callMain(['/rom.nds']);

// One pass of the frontend's loop; the screenshot it writes completes in the tasks it leaves.
async function pass() {
  const callbacks = queued.splice(0);
  if (callbacks.length === 0) fail('the frontend stopped running');
  for (const cb of callbacks) cb(performance.now());
  await new Promise((resolve) => setImmediate(resolve));
}

function takeShot() {
  let png;
  try {
    png = Module.FS.readFile('/screenshot.png');
    Module.FS.unlink('/screenshot.png');
  } catch {
    return null;
  }
  // Before the first video frame the frontend writes a 0x0 picture.
  const header = Buffer.from(png);
  if (header.length < 24 || header.readUInt32BE(16) === 0 || header.readUInt32BE(20) === 0) return null;
  const image = PNG.sync.read(header);
  if (image.width !== 256 || image.height !== 384) fail(`screenshot is ${image.width}x${image.height}`);
  const pixels = Buffer.alloc(256 * 384 * 2);
  for (let i = 0; i < 256 * 384; i++) {
    // melonDS widens channels to 6 bits; >> 3 gives the console's 5 back exactly.
    const r = image.data[4 * i] >> 3, g = image.data[4 * i + 1] >> 3, b = image.data[4 * i + 2] >> 3;
    pixels.writeUInt16LE(r | (g << 5) | (b << 10), 2 * i);
  }
  return pixels;
}

function hold(bits) {
  joypadIds.forEach((id, bit) => { if (id !== null) Module._simulate_input(0, id, (bits >> bit) & 1); });
}

// Until the first screenshot appears, the frontend is still starting: those passes are not frames.
let warmup = 0;
for (;;) {
  Module._cmd_take_screenshot();
  await pass();
  if (takeShot()) break;
  if (++warmup > startupPasses) fail(`no picture within ${startupPasses} passes`);
}
const start = Module._get_current_frame_count();
for (let frame = 0, line; (line = readLine()) !== null; frame++) {
  const keys = Number(line);
  if (line === '' || !Number.isInteger(keys) || keys < 0 || keys > 0x3fff) fail(`bad keys '${line}' for frame ${frame}`);
  hold(keys);
  Module._cmd_take_screenshot();
  await pass();
  const shot = takeShot();
  if (!shot) fail(`no screenshot in frame ${frame}`);
  if (Module._get_current_frame_count() - start !== frame + 1) fail(`frame ${frame} emulated no frame`);
  writeAll(shot);
}
process.exit(0);
