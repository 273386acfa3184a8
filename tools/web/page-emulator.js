// The page's side of the emulator's worker (emulator-worker.js, which says what each message
// holds): the core's glue and the downloaded core and ROM go to it, keys and the page's
// visibility after them; its frames, counts, pace and problems come back to the handlers.
//
//   startEmulator(core, names, { frame(rgba, rendering), stats(frames), slow(rate), problem(text) })
//
// core is the download's promise ({ module, rom }); names asks the worker to name the rendering
// each frame shows. The handlers are called only while running() holds.
export function startEmulator(core, names, handlers, running) {
  const worker = new Worker('emulator-worker.js');
  worker.postMessage({ glue: document.getElementById('core').dataset.glue, names });
  core.then(({ module, rom }) => {
    if (running()) worker.postMessage({ module, rom }, [rom]);
  }, (e) => {
    if (running()) handlers.problem(e.message);
  });
  worker.onmessage = ({ data }) => {
    if (!running()) return;
    if (data.type === 'frame') handlers.frame(data.rgba, data.rendering);
    else if (data.type === 'stats') handlers.stats(data.frames);
    else if (data.type === 'slow') handlers.slow(data.rate);
    else if (data.type === 'problem') handlers.problem(data.text);
  };
  worker.onerror = (e) => {
    e.preventDefault();
    handlers.problem(`The emulator stopped: ${e.message || 'its worker failed'}.`);
  };
  document.addEventListener('visibilitychange', () => {
    worker.postMessage({ visible: document.visibilityState === 'visible' });
  });
  return {
    keys: (keys, tapped) => worker.postMessage({ keys, tapped }),
    touch: (touch, tapped) => worker.postMessage({ touch, tappedTouch: tapped }),
    stop: () => worker.terminate(),
  };
}
