// The melonDS frontend (melonds-frontend.mjs) started under plain Node.js on the core as fetch.sh
// installs it in CORE_DIR/core, for the harness (run-melonds.mjs) and the record finder
// (pin.mjs). log takes the core's own messages.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { installBrowserStandIns } from './browser-standins.mjs';
import { startMelonDS } from './melonds-frontend.mjs';

export function startUnderNode(coreDir, rom, log = () => {}) {
  const queued = [];
  const { canvas } = installBrowserStandIns(queued);
  const factory = createRequire(import.meta.url)(`${coreDir}/core/melonds_libretro.js`);
  return startMelonDS(factory, rom, queued, {
    wasmBinary: fs.readFileSync(`${coreDir}/core/melonds_libretro.wasm`),
    canvas,
    print: log,
    printErr: log,
    locateFile: (p) => `${coreDir}/core/${p}`,
  });
}
