// The lower screen as the console's touch screen: a press of the mouse, a pen or a finger on it
// (pointer events cover all three) is a touch at the console pixel under it, followed while it
// moves and ended where it leaves the lower screen or lets go. Every change goes to send(touch,
// tapped): the touch now ({ x, y } or null), and the last place pressed, which the worker keeps
// for its next frame so that a tap shorter than a frame is never lost.
import { canvas } from './page-elements.js';
import { lowerScreenAt } from './page-layout.js';

export function listenToTouches({ onTouch, onPress }) {
  let pointer = null;
  const follow = (e, pressed) => {
    const at = lowerScreenAt(e.clientX, e.clientY);
    onTouch(at, pressed ? at : null);
  };
  canvas.addEventListener('pointerdown', (e) => {
    if (pointer !== null || e.button !== 0) return;
    e.preventDefault();
    pointer = e.pointerId;
    canvas.setPointerCapture(e.pointerId);
    if (lowerScreenAt(e.clientX, e.clientY)) onPress();
    follow(e, true);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (e.pointerId === pointer) follow(e, false);
  });
  for (const type of ['pointerup', 'pointercancel']) {
    canvas.addEventListener(type, (e) => {
      if (e.pointerId !== pointer) return;
      pointer = null;
      onTouch(null, null);
    });
  }
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
}
