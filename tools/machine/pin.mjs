// The melonDS pin (melonds-pin.mjs), read and moved by one command:
//
//   node pin.mjs shell                   the pin as shell assignments, for fetch.sh to eval
//   node pin.mjs check CORE_DIR ROM [OUT_DIR]
//                                        the installed core against the pin: its WebAssembly's
//                                        digest, and the frame record found where it is pinned
//   node pin.mjs move VERSION ROM        the pin moved to another version of the package
//
// check runs ROM for a few passes, then looks through the core's static memory for a record of
// the shape of one for the frame the core says it shows; exit status 1 where it is not the pinned
// place. With OUT_DIR, it also writes the frame as the frontend reads it at the pinned place
// (frame.raw, both screens as little-endian 15-bit pixels) and the core's own screenshot of that
// frame (screenshot.png), R pressed first so that a demo's frame is its anti-aliased one.
//
// move asks the registry npm is set to for the version's published integrity, fetches the tarball
// with npm-fetch.sh (which checks it against that), unpacks the core as fetch.sh does, finds its
// frame record with ROM and writes the new pin, saying each thing it checked. Exit status 2 for a
// usage error, 1 for any other failure; the pin is written only once everything is known.
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { KEYS, SCREEN_HEIGHT, SCREEN_WIDTH } from '../facts/console.mjs';
import { frameRecordAt, RECORD } from './melonds-frontend.mjs';
import { startUnderNode } from './melonds-node.mjs';
import * as pin from './melonds-pin.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const pinFile = path.join(here, 'melonds-pin.mjs');
const usage = 'usage: node pin.mjs shell | check CORE_DIR ROM [OUT_DIR] | move VERSION ROM';
const fail = (message, status = 1) => {
  process.stderr.write(`pin.mjs: ${message}\n`);
  process.exit(status);
};
const hex = (n) => `0x${n.toString(16).toUpperCase()}`;
const sha256 = (file) => crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');

// What each value of the pin must look like: nothing else reaches a shell.
const SHAPES = {
  PACKAGE: /^(@[a-z0-9-]+\/)?[a-z0-9._-]+$/,
  VERSION: /^\d+\.\d+\.\d+([-.][0-9A-Za-z.-]+)?$/,
  INTEGRITY: /^sha512-[A-Za-z0-9+/]{86}==$/,
  DATA_SHA256: /^[0-9a-f]{64}$/,
  CORE_WASM_SHA256: /^[0-9a-f]{64}$/,
};
function checkShapes(values) {
  for (const [name, shape] of Object.entries(SHAPES))
    if (!shape.test(String(values[name]))) fail(`melonds-pin.mjs: ${name} '${values[name]}' is not of its shape`);
  if (!Number.isInteger(values.FRAME_RECORD) || values.FRAME_RECORD % 4 !== 0)
    fail(`melonds-pin.mjs: FRAME_RECORD ${values.FRAME_RECORD} is no word's place`);
}

// The one place in the core's static memory with the shape of the record of the frame it shows.
function findFrameRecord(frontend) {
  // Static memory lies below the heap; the pinned build keeps the record at about 1.3 MB.
  const STATIC_LIMIT = 16 << 20;
  const PASSES = 10;
  for (let i = 0; i < PASSES; i++) frontend.pass(i === PASSES / 2 ? 1 << KEYS.R : 0);
  const words = new Uint32Array(frontend.memory());
  const end = Math.min(words.length, STATIC_LIMIT >> 2) - RECORD.height;
  const found = [];
  for (let i = 0; i < end; i++) if (frameRecordAt(words, i, SCREEN_WIDTH, 2 * SCREEN_HEIGHT)) found.push(4 * i);
  if (found.length !== 1)
    fail(`${found.length} places have the shape of the frame's record: ${found.map(hex).join(', ') || 'none'}`);
  return found[0];
}

function shell() {
  checkShapes(pin);
  const lines = Object.keys(SHAPES).map((name) => `melonds_${name.toLowerCase()}='${pin[name]}'`);
  lines.push(`melonds_frame_record=${hex(pin.FRAME_RECORD)}`);
  console.log(lines.join('\n'));
}

async function check(coreDir, romPath, out) {
  const wasm = sha256(path.join(coreDir, 'core', 'melonds_libretro.wasm'));
  if (wasm !== pin.CORE_WASM_SHA256)
    fail(`the core's WebAssembly has the digest ${wasm}, not the pinned ${pin.CORE_WASM_SHA256}`);
  const frontend = await startUnderNode(path.resolve(coreDir), fs.readFileSync(romPath));
  const found = findFrameRecord(frontend);
  console.log(`the frame record is at ${hex(found)}; melonds-pin.mjs pins ${hex(pin.FRAME_RECORD)}`);
  if (out) {
    frontend.takeScreenshot();
    frontend.pass(0);
    const frame = frontend.frame();
    fs.mkdirSync(out, { recursive: true });
    fs.writeFileSync(path.join(out, 'frame.raw'), Buffer.from(frame.buffer, frame.byteOffset, frame.byteLength));
    fs.writeFileSync(path.join(out, 'screenshot.png'), frontend.screenshot());
  }
  process.exit(found === pin.FRAME_RECORD ? 0 : 1);
}

function run(command, args, what) {
  try {
    return execFileSync(command, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] }).trim();
  } catch (e) {
    fail(`${what}: ${(e.stderr || e.message).trim()}`);
  }
}

async function move(version, romPath) {
  if (!SHAPES.VERSION.test(version)) fail(`'${version}' is not a version (4.2.3)`, 2);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vexlo-pin-'));
  process.on('exit', () => fs.rmSync(work, { recursive: true, force: true }));
  const packageAt = `${pin.PACKAGE}@${version}`;
  const said = [];
  const integrity = run('npm', ['view', '--cache', path.join(work, 'npm-cache'), packageAt, 'dist.integrity'],
                        `asking the registry for ${packageAt}`);
  if (!SHAPES.INTEGRITY.test(integrity)) fail(`the registry published no sha512 integrity for ${packageAt}: '${integrity}'`);
  said.push(`the registry publishes ${packageAt} with the integrity ${integrity}`);
  run('sh', [path.join(here, '..', 'setup', 'npm-fetch.sh'), packageAt, integrity, path.join(work, 'package')],
      `fetching ${packageAt}`);
  said.push('its tarball, fetched, has that integrity');
  const data = path.join(work, 'package', 'melonds-wasm.data');
  if (!fs.existsSync(data)) fail(`${packageAt} has no melonds-wasm.data: the core is no longer packed as fetch.sh unpacks it`);
  const dataSha = sha256(data);
  said.push(`its archive melonds-wasm.data has the digest ${dataSha}`);
  run('7z', ['x', '-y', `-o${path.join(work, 'core')}`, data], 'unpacking melonds-wasm.data');
  for (const file of ['melonds_libretro.js', 'melonds_libretro.wasm'])
    if (!fs.existsSync(path.join(work, 'core', file))) fail(`melonds-wasm.data holds no ${file}`);
  const wasmSha = sha256(path.join(work, 'core', 'melonds_libretro.wasm'));
  said.push(`its WebAssembly has the digest ${wasmSha}`);
  const frontend = await startUnderNode(work, fs.readFileSync(romPath));
  const record = findFrameRecord(frontend);
  said.push(`running ${romPath}, one place of its memory has the frame record's shape: ${hex(record)}`);

  const values = { ...pin, VERSION: version, INTEGRITY: integrity, DATA_SHA256: dataSha, CORE_WASM_SHA256: wasmSha,
                   FRAME_RECORD: record };
  checkShapes(values);
  let text = fs.readFileSync(pinFile, 'utf8');
  for (const [name, value] of Object.entries(values)) {
    const shown = name === 'FRAME_RECORD' ? hex(value) : `'${value}'`;
    const line = new RegExp(`^export const ${name} = .*;$`, 'm');
    if (!line.test(text)) fail(`melonds-pin.mjs has no line for ${name}`);
    text = text.replace(line, `export const ${name} = ${shown};`);
  }
  const partial = `${pinFile}.partial`;
  fs.writeFileSync(partial, text);
  fs.renameSync(partial, pinFile);
  console.log(`moved the melonDS pin from ${pin.VERSION} to ${version}; checked:`);
  for (const line of said) console.log(`- ${line}`);
  console.log('Left to check: make build fetches it, and make test compares the frame read at the record with ' +
              "the core's own screenshot (melonds_frame_pinned) and runs every machine test on it.");
  process.exit(0);
}

const [command, ...args] = process.argv.slice(2);
if (command === 'shell' && args.length === 0) shell();
else if (command === 'check' && (args.length === 2 || args.length === 3)) await check(...args);
else if (command === 'move' && args.length === 2) await move(...args);
else fail(usage, 2);
