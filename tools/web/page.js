// The page around the emulator: both screens at the largest integer scale that fits the window,
// and L and R from the keyboard and the on-screen buttons, each press held for at least two
// frames so that a tap shorter than a frame is never lost.
(function () {
  const WIDTH = 256, HEIGHT = 384; // both screens, upper above lower
  const BUTTON_L = 10, BUTTON_R = 11; // libretro joypad ids
  const SHORTEST_HOLD_MS = 40; // two frames of 16.7 ms and a little

  const consoleBox = document.getElementById("console");
  function fit() {
    // Room left beside the key line, the buttons and the headings above and below.
    const reserved = consoleBox.getBoundingClientRect().top + 90;
    const scale = Math.max(1, Math.floor(Math.min(window.innerWidth / WIDTH,
                                                  (window.innerHeight - reserved) / HEIGHT)));
    consoleBox.style.width = WIDTH * scale + "px";
    consoleBox.style.height = HEIGHT * scale + "px";
    consoleBox.dataset.scale = String(scale);
  }
  window.addEventListener("resize", fit);
  fit();

  // A button down from the first press until released, and no shorter than SHORTEST_HOLD_MS.
  const held = new Map(); // button -> {since, sources}
  function input(button, value) {
    const manager = window.EJS_emulator && window.EJS_emulator.gameManager;
    if (manager) manager.simulateInput(0, button, value);
  }
  function press(button, source) {
    let state = held.get(button);
    if (!state) {
      state = { since: performance.now(), sources: new Set() };
      held.set(button, state);
      input(button, 1);
    }
    state.sources.add(source);
  }
  function release(button, source) {
    const state = held.get(button);
    if (!state || !state.sources.delete(source) || state.sources.size) return;
    const left = SHORTEST_HOLD_MS - (performance.now() - state.since);
    setTimeout(() => {
      if (held.get(button) === state && state.sources.size === 0) {
        held.delete(button);
        input(button, 0);
      }
    }, Math.max(0, left));
  }

  const keys = { l: BUTTON_L, q: BUTTON_L, r: BUTTON_R, w: BUTTON_R };
  // On the document, so that keys work whatever has the focus (after a click on a button too).
  document.addEventListener("keydown", (e) => {
    const button = keys[e.key.toLowerCase()];
    if (button === undefined || e.repeat) return;
    press(button, "key:" + e.key.toLowerCase());
  });
  document.addEventListener("keyup", (e) => {
    const button = keys[e.key.toLowerCase()];
    if (button !== undefined) release(button, "key:" + e.key.toLowerCase());
  });

  // Pointer events cover the mouse, the pen and touch alike.
  for (const [id, button] of [["button-l", BUTTON_L], ["button-r", BUTTON_R]]) {
    const element = document.getElementById(id);
    element.addEventListener("pointerdown", (e) => {
      element.setPointerCapture(e.pointerId);
      press(button, "pointer:" + e.pointerId);
    });
    for (const type of ["pointerup", "pointercancel"])
      element.addEventListener(type, (e) => release(button, "pointer:" + e.pointerId));
  }
})();
