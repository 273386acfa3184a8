// The browser that the core's module expects, as far as it looks, where there is none: under
// Node.js (run-melonds.mjs) and in the web page's worker (tools/web/emulator-worker.js). No
// canvas context (the frontend's null video driver draws nothing), no network, and a
// requestAnimationFrame that only queues its callback in queue: each pass of the frontend
// (melonds-frontend.mjs) runs what is queued. The canvas keeps the listeners the core gives it, so
// that the frontend can hand it mouse events of its own (dispatch).
import { SCREEN_HEIGHT, SCREEN_WIDTH } from '../facts/console.mjs';

export function installBrowserStandIns(queue) {
  const noop = () => {};
  const element = () => {
    const listeners = new Map();
    return {
      getContext: () => null, style: {},
      addEventListener: (type, listener) => {
        listeners.set(type, [...(listeners.get(type) ?? []), listener]);
      },
      removeEventListener: (type, listener) => {
        listeners.set(type, (listeners.get(type) ?? []).filter((l) => l !== listener));
      },
      getBoundingClientRect: () => ({ left: 0, top: 0, width: SCREEN_WIDTH, height: 2 * SCREEN_HEIGHT }),
      // An event of type with the fields given, to every listener of it, as a browser would.
      dispatch(type, fields) {
        const event = { type, timeStamp: performance.now(), clientX: 0, clientY: 0, screenX: 0,
                        screenY: 0, movementX: 0, movementY: 0, button: 0, buttons: 0,
                        ctrlKey: false, shiftKey: false, altKey: false, metaKey: false,
                        preventDefault: noop, stopPropagation: noop, ...fields };
        for (const listener of listeners.get(type) ?? []) listener(event);
      },
    };
  };
  Object.assign(globalThis, {
    window: globalThis,
    addEventListener: noop,
    removeEventListener: noop,
    devicePixelRatio: 1,
    resizeTo: noop,
    document: { createElement: element, getElementById: () => null, querySelector: () => null,
                addEventListener: noop, removeEventListener: noop, body: { appendChild: noop } },
    ResizeObserver: class { observe() {} unobserve() {} disconnect() {} },
    screen: { width: SCREEN_WIDTH, height: 2 * SCREEN_HEIGHT },
    requestAnimationFrame: (cb) => queue.push(cb),
    cancelAnimationFrame: noop,
    fetch: () => { throw new Error('no network for the emulator'); },
    WebSocket: class { constructor() { throw new Error('no network for the emulator'); } },
  });
  // A worker's navigator is read-only, and already what the core looks at.
  if (!globalThis.navigator) globalThis.navigator = { userAgent: 'node' };
  return { canvas: element() };
}
