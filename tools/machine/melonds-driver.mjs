// The one way every front end drives the melonDS frontend (melonds-frontend.mjs), the Node.js
// harness (run-melonds.mjs) and the page's worker (tools/web/emulator-worker.js) alike: passes
// with nothing held until the core shows its first picture, at most STARTUP_PASSES of them, and
// the frontend's own reason said when none comes; then a console frame a pass, each of which must
// show a picture and emulate exactly one frame of the core.
import { STARTUP_PASSES } from './melonds-frontend.mjs';

export function driveMelonDS(frontend) {
  let started = false, passes = 0, emulated = 0;
  return {
    // One pass. Before the first picture, with no key held and no touch, and null until it has
    // shown one (then true). After, one console frame with keys held and the lower screen
    // touched (touch and next as the frontend's pass() takes them), and whether its picture
    // differs from the last. Throws an Error that says what went wrong.
    frame(keys = 0, touch = null, next = touch) {
      if (!frontend.pass(started ? keys : 0, started ? touch : null, started ? next : null))
        throw new Error('the frontend stopped running');
      const changed = frontend.frameChanged();
      if (!started) {
        if (changed !== null) {
          started = true;
          emulated = frontend.framesEmulated();
        } else if (++passes > STARTUP_PASSES) {
          throw new Error(`no picture within ${STARTUP_PASSES} passes: ${frontend.noPicture()}`);
        }
        return changed;
      }
      if (changed === null) throw new Error('the core showed no picture in a frame');
      const now = frontend.framesEmulated();
      if (now !== emulated + 1) throw new Error(`a frame's pass emulated ${now - emulated} frames of the core, not one`);
      emulated = now;
      return changed;
    },
  };
}
