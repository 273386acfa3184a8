// The emulator's download: the core and the ROM, their progress shown in place of the screens
// until the first picture, each checked against the digest the site was built with, and every
// failure said in words that say whose fault it is. Its errors are Said: their message is ready to
// show.

// A download that brings no byte for this long is said to have stalled.
const STALL_MS = 10000;
// After this long without a byte the page asks the server for its own page's headers: no answer
// within as long again means the link is gone (a browser may leave a reset connection's download
// waiting for ever, as Firefox has), and the download is said to have broken off.
const PROBE_MS = 2000;
const loadingText = document.getElementById('loading-text');
const loadingBar = document.getElementById('loading-bar');
const loadingSaid = document.getElementById('loading-said');

// How far the download is, in place of the screens: the figures change as the bytes come, and a
// screen reader hears only `said` (#loading-said), at a person's pace: every tenth, or the stall
// once.
const MB = (bytes) => (bytes / 1e6).toFixed(1);
export function showLoading(text, fraction, said) {
  loadingText.textContent = text;
  if (fraction !== undefined) loadingBar.value = fraction;
  if (said !== undefined && loadingSaid.textContent !== said) loadingSaid.textContent = said;
}

// Why a download failed, in words that say whose fault it is and what to do: a status other than
// 200 or a file that is not what it should be is the server's, anything else the connection's.
// A Said's message is ready to show. how is what the bytes' stream saw go wrong, where it saw
// anything: 'connection' (a read of the link failed) or 'damaged' (they would not inflate).
export class Said extends Error {}
function downloadProblem(what, e, how, received, total) {
  if (e instanceof Said) return e;
  if (how !== 'connection' && (how === 'damaged' || e instanceof WebAssembly.CompileError))
    return damaged(what);
  return new Said(`The download of the emulator broke off at ${MB(received)} of ${MB(total)} MB: ` +
                  'check the connection, then try again.');
}
// A file whose bytes are not the ones the site was built with (a flipped byte may still make a
// valid module), or a core that does not compile: from the cache, it is fetched once more from
// the server itself, which also mends the cache, before the page says so.
class Damaged extends Said {}
const damaged = (what) => new Damaged(
  `The emulator's file ${what} arrived damaged: it is not the one this site was built with. The ` +
  'server holds a broken copy: whoever runs the site must copy it again.');

// The SHA-256 of bytes in hex, where the browser offers it (a page of a secure origin: https or
// this machine); elsewhere null, and the bytes go unchecked.
async function sha256(bytes) {
  if (!globalThis.crypto?.subtle) return null;
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return [...digest].map((b) => b.toString(16).padStart(2, '0')).join('');
}
async function check(bytes, element, what) {
  const digest = await sha256(bytes);
  if (digest !== null && digest !== element.dataset.sha256) throw damaged(what);
}

// A file of the site as its bytes arrive, inflated where they are gzip: the page asks for each
// file's .gz and inflates it itself, so that the download is as small on a host that sends plain
// files as on one that compresses; a host that sends the .gz with Content-Encoding has had the
// browser inflate it already, which its first bytes show. Where the browser cannot inflate, the
// plain file is asked for. onChunk sees the bytes as they come over the link. A stream that goes
// wrong ends there, as if the file ended, rather than failing (a failing stream under
// compileStreaming is an uncaught error in Firefox); failure() says afterwards what went wrong,
// or null.
const inflates = typeof DecompressionStream === 'function';
const plainUrl = (url) => (inflates ? url : url.replace(/\.gz$/, ''));
function arriving(response, onChunk) {
  let failed = null;
  // A stream's chunks until it ends or fails; a failure is set down as how (unless one before
  // it was) and ends the stream.
  const until = (stream, how, seen = () => {}) => {
    const reader = stream.getReader();
    return new ReadableStream({
      async pull(controller) {
        let r;
        try {
          r = await reader.read();
        } catch {
          failed ??= how;
          return controller.close();
        }
        if (r.done) return controller.close();
        seen(r.value);
        controller.enqueue(r.value);
      },
      cancel: (why) => reader.cancel(why),
    });
  };
  const head = until(response.body, 'connection', onChunk).getReader();
  // The first two bytes decide: gzip's are 1F 8B, and no core, glue or ROM begins with them.
  const opened = (async () => {
    let first = new Uint8Array(0), done = false;
    while (first.byteLength < 2 && !done) {
      const r = await head.read();
      if (r.done) done = true;
      else first = first.byteLength ? new Uint8Array([...first, ...r.value]) : r.value;
    }
    const whole = new ReadableStream({
      start(controller) {
        if (first.byteLength) controller.enqueue(first);
        if (done) controller.close();
      },
      async pull(controller) {
        const r = await head.read();
        if (r.done) controller.close();
        else controller.enqueue(r.value);
      },
      cancel: (why) => head.cancel(why),
    });
    const gzip = first[0] === 0x1f && first[1] === 0x8b;
    return { stream: gzip ? until(whole.pipeThrough(new DecompressionStream('gzip')), 'damaged') : whole,
             gzip };
  })();
  return { opened, failure: () => failed };
}

// The core, compiled while it arrives, its bytes counted for the progress shown, and the ROM,
// each checked against the digest the site was built with (of its bytes inflated). Once the page
// no longer wants them (signal aborted) the downloads end, on a phone's metered connection too.
// cache is fetch()'s: 'reload' asks the server itself and puts what it sends in the cache. The
// core's glue is handed to glue (as its bytes) as soon as it has come.
export async function downloadCore(signal, glue, cache = 'default') {
  try {
    return await downloadOnce(signal, glue, cache);
  } catch (e) {
    if (e instanceof Damaged && cache !== 'reload' && !signal.aborted) return downloadCore(signal, glue, 'reload');
    throw e;
  }
}
async function downloadOnce(signal, glue, cache) {
  const link = document.getElementById('core'), romLink = document.getElementById('rom');
  const glueLink = document.getElementById('glue');
  // The bytes over the link: the gzip's, or the core's own where the host inflated it or the
  // browser cannot.
  let total = Number(inflates ? link.dataset.bytes : link.dataset.plainBytes);
  let received = 0, lastByte = performance.now(), done = false;
  const progress = () => {
    const fraction = Math.min(1, received / total);
    showLoading(`Loading the emulator: ${MB(received)} of ${MB(total)} MB`, fraction,
                `Loading the emulator: ${10 * Math.floor(10 * fraction)} %`);
  };
  // The downloads end with the page's signal, or once the link is found gone.
  const ending = new AbortController();
  if (signal.aborted) ending.abort();
  signal.addEventListener('abort', () => ending.abort(), { once: true });
  let probedAt = 0;
  const probe = () => {
    probedAt = performance.now();
    const answered = fetch(location.href, { method: 'HEAD', cache: 'no-store', signal: ending.signal });
    const timeout = new Promise((_, reject) => setTimeout(() => reject(new Error('no answer')), PROBE_MS));
    Promise.race([answered, timeout]).catch(() => {
      if (done || signal.aborted) return;
      // A stream left waiting may not end even when aborted (Firefox's): the download is given up
      // here, whatever its reads do.
      giveUp(downloadProblem('', null, 'connection', received, total));
      ending.abort();
    });
  };
  let giveUp = null;
  const gone = new Promise((_, reject) => { giveUp = reject; });
  gone.catch(() => {});
  const watch = setInterval(() => {
    if (done || signal.aborted) return clearInterval(watch);
    const still = performance.now() - lastByte;
    if (still >= PROBE_MS && performance.now() - probedAt >= PROBE_MS) probe();
    if (still >= STALL_MS)
      showLoading(`The download has stalled at ${MB(received)} of ${MB(total)} MB, no data for ` +
                  `${Math.round(still / 1000)} s. Check the connection, or reload the page.`,
                  undefined, 'The download has stalled. Check the connection, or reload the page.');
  }, 250);
  // A file's name as the site has it: the plain one, of which the .gz is a form.
  const name = (url) => new URL(url, location.href).pathname.split('/').pop().replace(/\.gz$/, '');
  try {
    return await Promise.race([gone, downloading()]);
  } finally {
    done = true;
    clearInterval(watch);
  }

  async function downloading() {
    const fetched = (url) => fetch(plainUrl(url), { cache, signal: ending.signal }).then((r) => {
      if (r.ok) return r;
      throw new Said(r.status === 404 || r.status === 410
        ? `The server does not have the emulator's file ${name(url)} (HTTP ${r.status}): the ` +
          'site is incomplete. Whoever runs it must copy the whole site again.'
        : `The server failed to send the emulator's file ${name(url)} (HTTP ${r.status}): try ` +
          'again later, or tell whoever runs the site.');
    });
    const said = (url, failure = () => null) => (e) => {
      throw downloadProblem(name(url), e, failure(), received, total);
    };
    // A file whose stream ended early is said as what ended it.
    const ended = (file, url) => {
      if (file.failure()) throw downloadProblem(name(url), null, file.failure(), received, total);
    };
    // A small file whole: its bytes inflated.
    const whole = (url) => fetched(url).catch(said(url)).then(async (r) => {
      const file = arriving(r, () => {});
      const bytes = await new Response((await file.opened).stream).arrayBuffer();
      ended(file, url);
      return bytes;
    });
    const romBytes = whole(romLink.href);
    // Awaited only once the core has come; a failure of its own is never left unheard meanwhile.
    romBytes.catch(() => {});
    const glueBytes = whole(glueLink.href).then(async (bytes) => {
      await check(bytes, glueLink, name(glueLink.href));
      glue(bytes);
    });
    glueBytes.catch(() => {});
    const response = await fetched(link.href).catch(said(link.href));
    progress();
    const file = arriving(response, (chunk) => {
      received += chunk.byteLength;
      lastByte = performance.now();
      progress();
    });
    const { stream, gzip } = await file.opened;
    if (!gzip) total = Number(link.dataset.plainBytes);
    const chunks = [];
    const kept = stream.pipeThrough(new TransformStream({
      transform(chunk, controller) {
        chunks.push(chunk);
        controller.enqueue(chunk);
      },
    }));
    const module = await WebAssembly.compileStreaming(
      new Response(kept, { headers: { 'Content-Type': 'application/wasm' } }))
      .then((compiled) => {
        ended(file, link.href);
        return compiled;
      })
      .catch(said(link.href, file.failure));
    await check(await new Blob(chunks).arrayBuffer(), link, name(link.href));
    await glueBytes;
    const rom = await romBytes;
    await check(rom, romLink, name(romLink.href));
    showLoading('Starting the emulator…', 1);
    return { module, rom };
  }
}
