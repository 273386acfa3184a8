// Runs a ROM in melonDS (the WebAssembly build of its libretro core) under plain Node.js, one
// frame for each line of its standard input: the line is the keys held through that frame, the
// console's key bits (KEYPAD_BITS) as a decimal number, then optionally the pixel of the lower
// screen touched through it and the one the next frame touches, each X:Y or - for none ("0
// 120:80 120:80"; without the next, the touch goes on). After each frame it writes both screens,
// upper first, as little-endian 15-bit console pixels (SCREEN_WIDTH by twice SCREEN_HEIGHT) to its
// standard output. It stops at the end of its input.
//
//   node run-melonds.mjs CORE_DIR ROM
//
// ROM - takes the ROM from standard input ahead of the first frame's line: a line of its size in
// bytes, then its bytes (vexlo-view gives the bytes it checked, so that no other read can differ).
// CORE_DIR holds core/ as fetch.sh installs it. Exit status 1 with a message on any failure.
import fs from 'node:fs';
import { driveMelonDS } from './melonds-driver.mjs';
import { ALL_KEYS } from './melonds-frontend.mjs';
import { SCREEN_HEIGHT, SCREEN_WIDTH } from '../facts/console.mjs';
import { startUnderNode } from './melonds-node.mjs';

const [coreDir, romPath] = process.argv.slice(2);
const fail = (message) => {
  process.stderr.write(`run-melonds: ${message}\n`);
  process.exit(1);
};
if (!romPath) fail('usage: node run-melonds.mjs CORE_DIR ROM < KEYS');
// Standard output carries the frames and nothing else.
for (const method of ['log', 'info', 'warn', 'debug']) console[method] = (...a) => log(a.join(' '));

// Standard input in blocking reads: the frames are paced by whoever writes the keys. What is read
// and not yet taken is pending.
let pending = '';
const chunk = Buffer.alloc(4096);
// Reads more into pending; false at the end of the input.
function readMore() {
  for (;;) {
    let n;
    try {
      n = fs.readSync(0, chunk, 0, chunk.length, null);
    } catch (e) {
      if (e.code === 'EAGAIN') { Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 1); continue; }
      if (e.code === 'EOF') return false;
      throw e;
    }
    pending += chunk.toString('latin1', 0, n);
    return n > 0;
  }
}
// One line, without its newline, or null at the input's end; a last line without a newline
// counts.
function readLine() {
  for (;;) {
    const newline = pending.indexOf('\n');
    if (newline >= 0) {
      const line = pending.slice(0, newline);
      pending = pending.slice(newline + 1);
      return line;
    }
    if (!readMore()) {
      const line = pending;
      pending = '';
      return line === '' ? null : line;
    }
  }
}
// The next size bytes, or null if the input ends before them.
function readBytes(size) {
  while (pending.length < size)
    if (!readMore()) return null;
  const bytes = Buffer.from(pending.slice(0, size), 'latin1');
  pending = pending.slice(size);
  return bytes;
}
// Blocking writes as well, should the pipe have been made non-blocking.
function writeAll(bytes) {
  for (let written = 0; written < bytes.length;) {
    try {
      written += fs.writeSync(1, bytes, written);
    } catch (e) {
      // Whoever reads the frames has gone: nothing is left to do, and nothing to say.
      if (e.code === 'EPIPE') process.exit(0);
      if (e.code !== 'EAGAIN') throw e;
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 1);
    }
  }
}

function log(t) { if (process.env.VEXLO_RETRO_LOG) process.stderr.write(`${t}\n`); }
let rom;
if (romPath === '-') {
  const sizeLine = readLine();
  const size = /^\d{1,10}$/.test(sizeLine ?? '') ? Number(sizeLine) : -1;
  if (size < 0) fail(`the ROM's size line reads '${sizeLine}', not a number of bytes`);
  rom = readBytes(size);
  if (!rom) fail(`the ROM ended before its ${size} bytes`);
} else {
  try {
    rom = fs.readFileSync(romPath);
  } catch (e) {
    fail(`cannot read ROM ${romPath}: ${e.message}`);
  }
}

const frontend = await startUnderNode(coreDir, rom, log);

const driver = driveMelonDS(frontend);
try {
  while (driver.frame() === null);
} catch (e) {
  fail(e.message);
}
// A touch of the line: X:Y within the lower screen, or - for none; undefined if it is neither.
function touchOf(text) {
  if (text === '-') return null;
  const match = /^(\d{1,3}):(\d{1,3})$/.exec(text);
  if (!match) return undefined;
  const [x, y] = [Number(match[1]), Number(match[2])];
  return x < SCREEN_WIDTH && y < SCREEN_HEIGHT ? { x, y } : undefined;
}

for (let frame = 0, line; (line = readLine()) !== null; frame++) {
  const [keyText, touchText = '-', nextText = touchText, ...rest] = line.split(' ');
  const keys = Number(keyText), touch = touchOf(touchText), next = touchOf(nextText);
  if (keyText === '' || !Number.isInteger(keys) || keys < 0 || keys > ALL_KEYS ||
      touch === undefined || next === undefined || rest.length > 0)
    fail(`bad keys '${line}' for frame ${frame} (KEYS [X:Y|- [X:Y|-]], the pixel within ${SCREEN_WIDTH}×${SCREEN_HEIGHT})`);
  let pixels;
  try {
    driver.frame(keys, touch, next);
    pixels = frontend.frame();
  } catch (e) {
    fail(`frame ${frame}: ${e.message}`);
  }
  writeAll(Buffer.from(pixels.buffer, pixels.byteOffset, pixels.byteLength));
}
process.exit(0);
