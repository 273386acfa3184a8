// Finds where the melonDS core's frontend keeps the record of its last frame (melonds-frontend.mjs
// reads it there): runs ROM for a few passes, then looks through the core's static memory for a
// record of the shape of one for the frame the core says it shows. A new pin of the core needs
// the place found anew (melonds-pin.mjs); exit status 1 where it differs from the pinned one.
//
//   node melonds-frame-record.mjs CORE_DIR ROM [OUT_DIR]
//
// With OUT_DIR, it also writes the frame as the frontend reads it at the pinned place (frame.raw,
// both screens as little-endian 15-bit pixels) and the core's own screenshot of that frame
// (screenshot.png), R pressed first so that a demo's frame is its anti-aliased one.
import fs from 'node:fs';
import path from 'node:path';
import { KEYS, SCREEN_HEIGHT, SCREEN_WIDTH } from '../facts/console.mjs';
import { frameRecordAt, RECORD } from './melonds-frontend.mjs';
import { startUnderNode } from './melonds-node.mjs';
import { FRAME_RECORD } from './melonds-pin.mjs';

const [coreDir, romPath, out] = process.argv.slice(2);
const fail = (message) => {
  process.stderr.write(`melonds-frame-record: ${message}\n`);
  process.exit(2);
};
if (!romPath) fail('usage: node melonds-frame-record.mjs CORE_DIR ROM [OUT_DIR]');
const frontend = await startUnderNode(path.resolve(coreDir), fs.readFileSync(romPath));
const hex = (n) => `0x${n.toString(16).toUpperCase()}`;

// Static memory lies below the heap; the record has been seen at about 1.3 MB.
const STATIC_LIMIT = 16 << 20;
const PASSES = 10;
for (let i = 0; i < PASSES; i++) frontend.pass(i === PASSES / 2 ? 1 << KEYS.R : 0);
const words = new Uint32Array(frontend.memory());
const end = Math.min(words.length, STATIC_LIMIT >> 2) - RECORD.height;
const found = [];
for (let i = 0; i < end; i++) if (frameRecordAt(words, i, SCREEN_WIDTH, 2 * SCREEN_HEIGHT)) found.push(4 * i);
if (found.length !== 1)
  fail(`${found.length} places have the shape of the frame's record: ${found.map(hex).join(', ') || 'none'}`);
console.log(`the frame record is at ${hex(found[0])}; melonds-pin.mjs pins ${hex(FRAME_RECORD)}`);

if (out) {
  frontend.takeScreenshot();
  frontend.pass(0);
  const frame = frontend.frame();
  fs.mkdirSync(out, { recursive: true });
  fs.writeFileSync(path.join(out, 'frame.raw'), Buffer.from(frame.buffer, frame.byteOffset, frame.byteLength));
  fs.writeFileSync(path.join(out, 'screenshot.png'), frontend.screenshot());
}
process.exit(found[0] === FRAME_RECORD ? 0 : 1);
