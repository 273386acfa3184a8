// The melonDS libretro core (the WebAssembly build of the npm package @emulatorjs/core-melonds)
// driven one frame at a time, the same way under Node.js (run-melonds.mjs) and in the web page's
// worker (tools/web/emulator-worker.js): the frontend's null video and audio drivers, so that
// neither WebGL nor an audio device is needed and nothing but the caller paces the frames; keys
// set before each frame; each frame read straight from the core's memory as console pixels; a
// touch of the lower screen through the core's mouse.
//
// The screen's size and the keys come from the console's headers, through their copy in
// tools/facts; the core's button for each key from the machines' own map, through its copy here.
import { KEYS, SCREEN_HEIGHT, SCREEN_WIDTH } from '../facts/console.mjs';
import { MELONDS_BUTTONS } from './melonds-buttons.mjs';
import { FRAME_RECORD } from './melonds-pin.mjs';

// Both screens, upper first: the frame every machine returns.
const FRAME_HEIGHT = 2 * SCREEN_HEIGHT;
const FRAME_PIXELS = SCREEN_WIDTH * FRAME_HEIGHT;

// Every console key together.
export const ALL_KEYS = Object.values(KEYS).reduce((all, bit) => all | (1 << bit), 0);

// Passes of the frontend's loop after start that may show no picture yet.
export const STARTUP_PASSES = 30;

const retroarchConfig = ['video_driver = "null"', 'audio_driver = "null"',
                         // "null" would ignore the simulated key presses.
                         'input_driver = "emulatorjs"', 'menu_driver = "null"',
                         'config_save_on_exit = false', ''].join('\n');
// The core takes a touch only through its "Mouse" touch mode: a cursor moved by the mouse's
// movement (one console pixel a unit, from the screen's top left corner at start), the screen
// touched while its button is down. That mode also draws the cursor, a 3×3 square inverted, over
// the lower screen, so it is on only for the frames a touch lasts. The core takes a change of mode
// a frame late: the mode for the next frame is set from the next frame's touch where the caller
// knows it, and a touch that comes unannounced starts a frame late.
const TOUCH_MODE = 'melonds_touch_mode';
const coreOptions = `${TOUCH_MODE} = "disabled"\n`;

// The frontend keeps the core's last frame for its screenshots: a record in its static memory
// with the frame's address, then (in 32-bit words from there) its pitch at 7 and its width and
// height at 12 and 13. The core writes that frame in place, so reading it there after a pass
// costs a copy where a screenshot would cost a PNG made in the core and decoded again. The
// record's place is fixed for a build of the core, and pinned with it (melonds-pin.mjs); it is
// all zero until the core's first frame.
export const RECORD = { pitch: 7, width: 12, height: 13 };
const PIXEL_BYTES = 4;

// The record that starts at word i of the core's memory, if it has the shape of one for a frame
// of width by height pixels: its pitch and its frame's address, or null.
export function frameRecordAt(words, i, width, height) {
  if (words[i + RECORD.width] !== width || words[i + RECORD.height] !== height) return null;
  const pitch = words[i + RECORD.pitch], address = words[i];
  if (pitch !== PIXEL_BYTES * width || address === 0 || address % PIXEL_BYTES !== 0 ||
      address + pitch * height > 4 * words.length)
    return null;
  return { pitch, address };
}

// Both screens as 15-bit console pixels, from the core's frame at address in memory: XRGB8888
// with each 5-bit channel widened (0x7FFF is 251, 251, 251), so that >> 3 gives the console's 5
// bits back exactly.
function consolePixelsAt(buffer, address, out) {
  const src = new Uint32Array(buffer, address, FRAME_PIXELS);
  for (let i = 0; i < FRAME_PIXELS; i++) {
    const v = src[i];
    out[i] = ((v >> 19) & 31) | (((v >> 11) & 31) << 5) | (((v >> 3) & 31) << 10);
  }
  return out;
}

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

  const setVariable = module.cwrap('ejs_set_variable', null, ['string', 'string']);
  const canvas = options.canvas;
  let cursor = { x: 0, y: 0 }, penDown = false, touchMode = false, touchModeNext = false;
  // A touch that came while the mode was off, for the next pass.
  let late = null;
  // Before a pass: the mouse as touch (console pixel x and y of the lower screen, or null) asks,
  // and the mode the pass after this one needs for next.
  const touchScreen = (given, next) => {
    touchMode = touchModeNext;
    const touch = given ?? late;
    late = touch && !touchMode ? touch : null;
    if (touch && touchMode) {
      const movementX = touch.x - cursor.x, movementY = touch.y - cursor.y;
      if (movementX || movementY)
        canvas.dispatch('mousemove', { movementX, movementY, buttons: penDown ? 1 : 0 });
      cursor = { x: touch.x, y: touch.y };
      if (!penDown) canvas.dispatch('mousedown', { button: 0, buttons: 1 });
      penDown = true;
    } else if (penDown) {
      canvas.dispatch('mouseup', { button: 0, buttons: 0 });
      penDown = false;
    }
    const wanted = Boolean(next || late);
    if (wanted !== touchModeNext) setVariable(TOUCH_MODE, wanted ? 'Mouse' : 'disabled');
    touchModeNext = wanted;
  };
  const buttons = Object.entries(MELONDS_BUTTONS).map(([name, button]) => ({ bit: KEYS[name], button }));
  const hold = (bits) => buttons.forEach(({ bit, button }) => {
    module._simulate_input(0, button, (bits >> bit) & 1);
  });
  // The frame's size as the core says it, for the check of the pinned record.
  const videoSize = module.cwrap('get_video_dimensions', 'number', ['string']);
  const pinned = `0x${FRAME_RECORD.toString(16).toUpperCase()}`;
  let frameAt = null;
  const pixels = new Uint16Array(FRAME_PIXELS);
  // The core's words of the frame frameChanged() last saw.
  let seen = null;
  // At the first frame, once: the core's frame is the console's two screens, and the pinned place
  // holds its record.
  function checkRecord(words) {
    const width = videoSize('width'), height = videoSize('height');
    if (width !== SCREEN_WIDTH || height !== FRAME_HEIGHT)
      throw new Error(`the core's frame is ${width}×${height}, not ${SCREEN_WIDTH}×${FRAME_HEIGHT}`);
    const record = frameRecordAt(words, FRAME_RECORD >> 2, width, height);
    if (!record)
      throw new Error(`this is not the pinned core: its frame record is not at ${pinned} ` +
                      '(node tools/machine/pin.mjs check CORE_DIR ROM finds where it is)');
    return record.address;
  }
  // Whether the core has shown a frame, and where it is (frameAt) once it has.
  function located() {
    if (frameAt === null) {
      const words = new Uint32Array(module.HEAPU8.buffer), at = FRAME_RECORD >> 2;
      if (words[at + RECORD.width] === 0 && words[at + RECORD.height] === 0) return false;
      frameAt = checkRecord(words);
    }
    return true;
  }
  return {
    // Runs one pass with keys (console key bits) held through it, and the lower screen touched at
    // touch ({ x, y } in console pixels) unless it is null; next is the next pass's touch, where
    // known (a touch that goes on, unless told). Returns false if the frontend has stopped asking
    // for frames.
    pass(keys, touch = null, next = touch) {
      hold(keys);
      if (touch || next || penDown || touchModeNext || late) {
        if (!canvas?.dispatch) throw new Error('a touch needs the browser stand-ins\' canvas');
        touchScreen(touch, next);
      }
      const callbacks = queue.splice(0);
      for (const cb of callbacks) cb(performance.now());
      return callbacks.length > 0;
    },
    // Both screens after the last pass, as 15-bit console pixels (one array, reused by every
    // call), or null while the core has shown no frame yet. The memory's buffer is taken anew
    // each time: it is replaced whenever the core's memory grows.
    frame() {
      if (!located()) return null;
      return consolePixelsAt(module.HEAPU8.buffer, frameAt, pixels);
    },
    // Why frame() has shown nothing: what to say after the passes that may show no picture.
    noPicture() {
      const width = videoSize('width'), height = videoSize('height');
      return width > 0 && height > 0
        ? `the core shows a ${width}×${height} frame, but nothing at ${pinned}: this is not the pinned ` +
          'core (node tools/machine/pin.mjs check CORE_DIR ROM finds where its record is)'
        : 'the core has shown no frame';
    },
    // Whether the core's frame differs from the one the last call saw (true at the first), or
    // null while the core has shown no frame yet: a comparison of the core's own words, which
    // costs a fraction of frame()'s conversion, so that a still picture costs next to nothing.
    // Only a changed frame is copied, to compare the next one with.
    frameChanged() {
      if (!located()) return null;
      const now = new Uint32Array(module.HEAPU8.buffer, frameAt, FRAME_PIXELS);
      if (seen === null) {
        seen = new Uint32Array(FRAME_PIXELS);
      } else {
        let i = 0;
        while (i < FRAME_PIXELS && now[i] === seen[i]) i++;
        if (i === FRAME_PIXELS) return false;
      }
      seen.set(now);
      return true;
    },
    framesEmulated: () => module._get_current_frame_count(),
    // The core's memory, for the tool that finds the record (pin.mjs).
    memory: () => module.HEAPU8.buffer,
    // Asks the core for its own screenshot of the frame the next pass shows: a PNG, in its files
    // as /screenshot.png once that pass has run.
    takeScreenshot: () => module._cmd_take_screenshot(),
    screenshot: () => module.FS.readFile('/screenshot.png'),
  };
}
