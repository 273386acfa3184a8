// The melonDS libretro core (the WebAssembly build of the npm package @emulatorjs/core-melonds)
// driven one frame at a time, the same way under Node.js (run-melonds.mjs) and in the web page
// (tools/web/page.js): the frontend's null video and audio drivers, so that neither WebGL nor an
// audio device is needed and nothing but the caller paces the frames; keys set before each frame;
// the frame read back through the frontend's screenshot as console pixels.
//
// console.mjs is the build's, beside this module: the screen's size and the key map, from where
// the C++ side has them too.
import { KEYS, SCREEN_HEIGHT, SCREEN_WIDTH } from './console.mjs';

export { SCREEN_HEIGHT, SCREEN_WIDTH };
// Both screens, upper first: the frame every machine returns.
export const FRAME_HEIGHT = 2 * SCREEN_HEIGHT;

// Each console key's bit by its name, and every key together.
export const KEY = Object.fromEntries(Object.entries(KEYS).map(([name, key]) => [name, key.bit]));
export const ALL_KEYS = Object.values(KEY).reduce((all, bit) => all | (1 << bit), 0);

// Passes of the frontend's loop after start that may show no picture yet.
export const STARTUP_PASSES = 30;

const retroarchConfig = ['video_driver = "null"', 'audio_driver = "null"',
                         // "null" would ignore the simulated key presses.
                         'input_driver = "emulatorjs"', 'menu_driver = "null"',
                         'video_gpu_screenshot = false', 'config_save_on_exit = false', ''].join('\n');
// The default touch mode draws a cursor on the lower screen.
const coreOptions = 'melonds_touch_mode = "disabled"\n';

// Starts the frontend on rom (bytes). factory is the core's module factory; options go to it as
// they are (wasmBinary, locateFile, print, ...). The core's main loop asks for animation frames
// through the global requestAnimationFrame, which must queue its callbacks in queue: each
// pass() runs what is queued, one pass of the loop.
export async function startMelonDS(factory, rom, queue, options) {
  const module = await factory({
    noInitialRun: true,
    ...options,
    callbacks: {
      setupCoreSettingFile: (path) => {
        module.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        module.FS.writeFile(path, coreOptions);
      },
    },
  });
  module.FS.mkdirTree('/home/web_user/.config/retroarch');
  module.FS.writeFile('/home/web_user/.config/retroarch/retroarch.cfg', retroarchConfig);
  module.FS.writeFile('/rom.nds', rom);
  module.callMain(['/rom.nds']);

  const buttons = Object.values(KEYS).filter((key) => key.button !== null);
  const hold = (bits) => buttons.forEach(({ bit, button }) => {
    module._simulate_input(0, button, (bits >> bit) & 1);
  });
  return {
    // Runs one pass with keys (console key bits) held through it and asks for its picture.
    // Returns false if the frontend has stopped asking for frames.
    pass(keys) {
      hold(keys);
      module._cmd_take_screenshot();
      const callbacks = queue.splice(0);
      for (const cb of callbacks) cb(performance.now());
      return callbacks.length > 0;
    },
    // The PNG the last pass wrote, or null where there is none yet (the frontend finishes it in
    // the tasks a pass leaves, and writes a 0x0 picture before the first video frame).
    takeScreenshot() {
      let png;
      try {
        png = module.FS.readFile('/screenshot.png');
        module.FS.unlink('/screenshot.png');
      } catch {
        return null;
      }
      const view = new DataView(png.buffer, png.byteOffset, png.byteLength);
      if (png.length < 24 || view.getUint32(16) === 0 || view.getUint32(20) === 0) return null;
      return png;
    },
    framesEmulated: () => module._get_current_frame_count(),
  };
}

// Both screens as 15-bit console pixels from the screenshot's RGBA bytes. melonDS widens each
// 5-bit channel to 6 bits and then to 8 (0x7FFF comes out as 251, 251, 251): >> 3 gives the
// console's 5 bits back exactly.
export function consolePixels(rgba, width, height) {
  if (width !== SCREEN_WIDTH || height !== FRAME_HEIGHT)
    throw new Error(`the emulator's screenshot is ${width}x${height}, not ${SCREEN_WIDTH}x${FRAME_HEIGHT}`);
  const pixels = new Uint16Array(width * height);
  for (let i = 0; i < pixels.length; i++)
    pixels[i] = (rgba[4 * i] >> 3) | ((rgba[4 * i + 1] >> 3) << 5) | ((rgba[4 * i + 2] >> 3) << 10);
  return pixels;
}
