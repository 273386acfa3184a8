// The page's side of the emulator's worker (emulator-worker.js, which says what each message
// holds): the core's glue (glue(bytes), as soon as it has come) and the downloaded core and ROM
// go to it, keys and the page's visibility after them; its frames, counts, pace and problems come
// back to the handlers.
//
//   startEmulator(core, names, { frame(rgba, rendering), stats(frames), slow(rate), problem(text) })
//
// core is the download's promise ({ module, rom }); names asks the worker to name the rendering
// each frame shows. The handlers are called only while running() holds.
export function startEmulator(core, names, handlers, running) {
  const script = 'emulator-worker.js';
  const worker = new Worker(script);
  worker.postMessage({ names });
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
    if (e.message) return handlers.problem(`The emulator stopped: ${e.message}.`);
    // A worker whose script did not come is said to have failed, and no more: the script is asked
    // for again, to say whose fault it is.
    fetch(script, { cache: 'no-store' }).then((r) => (r.ok ? 'connection' : 'missing'), () => 'connection')
      .then((why) => handlers.problem(why === 'missing'
        ? "The emulator's script is not on the server: the site is incomplete. Whoever runs it " +
          'must copy the whole site again.'
        : "The emulator's script did not arrive: the connection broke off. Check the " +
          'connection, then try again.'));
  };
  document.addEventListener('visibilitychange', () => {
    worker.postMessage({ visible: document.visibilityState === 'visible' });
  });
  return {
    glue: (bytes) => worker.postMessage({ glue: bytes }),
    keys: (keys, tapped) => worker.postMessage({ keys, tapped }),
    touch: (touch, tapped) => worker.postMessage({ touch, tappedTouch: tapped }),
    stop: () => worker.terminate(),
  };
}
