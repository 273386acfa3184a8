// The program's keys from the keyboard, the buttons beside the screens (mouse, pen or touch, or
// Space and Enter on a focused one) and a controller. Each source holds its key while down; every
// change goes to send(keys held, keys pressed now), and the worker latches each press for its next
// frame, so that a tap shorter than a frame is never lost. pressed() is called at each press.
import { KEYS as KEY } from '../facts/console.mjs';
import { KEYBOARD, PAD } from '../facts/frontend.mjs';
import { buttons, keyNames } from './page-elements.js';

const holding = new Map();
let send = () => {}, pressed = () => {};
function press(source, bit) {
  if (holding.has(source)) return;
  holding.set(source, bit);
  pressed();
  sendKeys(1 << bit);
  showDown();
}
function release(source) {
  if (!holding.delete(source)) return;
  sendKeys(0);
  showDown();
}
function sendKeys(tapped) {
  let keys = 0;
  for (const bit of holding.values()) keys |= 1 << bit;
  send(keys, tapped);
}
function showDown() {
  const down = new Set(holding.values());
  for (const [name, element] of Object.entries(buttons)) element.classList.toggle('down', down.has(KEY[name]));
}

// The keyboard's keys (KEYBOARD) and a controller's buttons (PAD) for the console's are the key map
// every front end takes (tools/frontend/include/frontend/controls.h).

// A page of a program's own says which keyboard keys press its keys.
export function sayKeys() {
  const help = document.getElementById('key-help');
  if (!help) return;
  const said = (key) => key.replace(/^Arrow(.*)/, 'the $1 arrow');
  const names = keyNames.map((k) => `${k}: ${KEYBOARD[k].map(said).join(' or ')}`);
  help.textContent = `The keys, on a keyboard: ${names.join('; ')}. Or the buttons by the ` +
                     'screens, or a controller.';
}

// The program's keys on a controller, in the standard mapping.
const padButtons = keyNames.map((k) => [PAD[k], KEY[k]]);
function pollControllers() {
  for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) {
    if (!pad) continue;
    for (const [index, bit] of padButtons) {
      const source = `pad:${pad.index}:${index}`;
      if (pad.buttons[index]?.pressed) press(source, bit);
      else if (holding.has(source)) release(source);
    }
  }
}

// Listens to every source; running() says whether the page still runs the emulator.
export function listenToKeys({ onKeys, onPress, running }) {
  [send, pressed] = [onKeys, onPress];
  const keyboard = Object.fromEntries(keyNames.flatMap((k) => KEYBOARD[k].map((c) => [c.toLowerCase(), KEY[k]])));
  document.addEventListener('keydown', (e) => {
    // Enter and Space on a focused button or link are its own (a key's button presses its key).
    if ((e.key === 'Enter' || e.key === ' ') && e.target.closest?.('button, a')) return;
    const bit = keyboard[e.key.toLowerCase()];
    if (bit === undefined || e.ctrlKey || e.metaKey || e.altKey) return;
    e.preventDefault();
    press(`key:${e.key.toLowerCase()}`, bit);
  });
  document.addEventListener('keyup', (e) => release(`key:${e.key.toLowerCase()}`));
  window.addEventListener('blur', () => {
    for (const source of [...holding.keys()]) if (!source.startsWith('pad:')) release(source);
  });
  for (const [name, element] of Object.entries(buttons)) {
    // Pointer events cover the mouse, the pen and touch alike.
    element.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      element.setPointerCapture(e.pointerId);
      press(`pointer:${e.pointerId}`, KEY[name]);
    });
    for (const type of ['pointerup', 'pointercancel'])
      element.addEventListener(type, (e) => release(`pointer:${e.pointerId}`));
    element.addEventListener('contextmenu', (e) => e.preventDefault());
    // A focused button is pressed by Space or Enter, held while the key is.
    element.addEventListener('keydown', (e) => {
      if (e.key !== ' ' && e.key !== 'Enter') return;
      e.preventDefault();
      press(`activate:${name}`, KEY[name]);
    });
    element.addEventListener('keyup', (e) => {
      if (e.key === ' ' || e.key === 'Enter') release(`activate:${name}`);
    });
    element.addEventListener('blur', () => release(`activate:${name}`));
  }
  // A controller is read, not heard: once a display frame, while one is connected (and only then,
  // so that a still picture costs the page nothing between frames). The browser says when one
  // connects; until then the page asks for none, as asking starts the browser's own polling.
  let polling = false;
  const poll = () => {
    const pads = navigator.getGamepads ? [...navigator.getGamepads()].filter(Boolean) : [];
    polling = running() && pads.length > 0;
    if (!polling) return;
    pollControllers();
    requestAnimationFrame(poll);
  };
  window.addEventListener('gamepadconnected', () => { if (!polling) poll(); });
}
