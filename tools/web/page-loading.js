// The emulator's download: the core and the ROM, their progress shown in place of the screens
// until the first picture, each checked against the digest the site was built with, and every
// failure said in words that say whose fault it is. Its errors are Said: their message is ready to
// show.

// A download that brings no byte for this long is said to have stalled.
const STALL_MS = 10000;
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
// A Said's message is ready to show.
export class Said extends Error {}
function downloadProblem(what, e, received, total) {
  if (e instanceof Said) return e;
  if (e instanceof WebAssembly.CompileError) return damaged(what);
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

// The core, compiled while it arrives, its bytes counted for the progress shown, and the ROM,
// each checked against the digest the site was built with. Once the page no longer wants them
// (signal aborted) the downloads end, on a phone's metered connection too. cache is fetch()'s:
// 'reload' asks the server itself and puts what it sends in the cache.
export async function downloadCore(signal, cache = 'default') {
  try {
    return await downloadOnce(signal, cache);
  } catch (e) {
    if (e instanceof Damaged && cache !== 'reload' && !signal.aborted) return downloadCore(signal, 'reload');
    throw e;
  }
}
async function downloadOnce(signal, cache) {
  const link = document.getElementById('core'), romLink = document.getElementById('rom');
  const total = Number(link.dataset.bytes);
  let received = 0, lastByte = performance.now(), done = false;
  const progress = () => {
    const fraction = Math.min(1, received / total);
    showLoading(`Loading the emulator: ${MB(received)} of ${MB(total)} MB`, fraction,
                `Loading the emulator: ${10 * Math.floor(10 * fraction)} %`);
  };
  const watch = setInterval(() => {
    if (done || signal.aborted) return clearInterval(watch);
    const still = performance.now() - lastByte;
    if (still >= STALL_MS)
      showLoading(`The download has stalled at ${MB(received)} of ${MB(total)} MB, no data for ` +
                  `${Math.round(still / 1000)} s. Check the connection, or reload the page.`,
                  undefined, 'The download has stalled. Check the connection, or reload the page.');
  }, 1000);
  const name = (url) => new URL(url, location.href).pathname.split('/').pop();
  try {
    const fetched = (url) => fetch(url, { cache, signal }).then((r) => {
      if (r.ok) return r;
      throw new Said(r.status === 404 || r.status === 410
        ? `The server does not have the emulator's file ${name(url)} (HTTP ${r.status}): the ` +
          'site is incomplete. Whoever runs it must copy the whole site again.'
        : `The server failed to send the emulator's file ${name(url)} (HTTP ${r.status}): try ` +
          'again later, or tell whoever runs the site.');
    });
    const romBytes = fetched(romLink.href).then((r) => r.arrayBuffer());
    // Awaited only once the core has come; a failure of its own is never left unheard meanwhile.
    romBytes.catch(() => {});
    const said = (url) => (e) => { throw downloadProblem(name(url), e, received, total); };
    const response = await fetched(link.href).catch(said(link.href));
    progress();
    const chunks = [];
    const counted = response.body.pipeThrough(new TransformStream({
      transform(chunk, controller) {
        received += chunk.byteLength;
        lastByte = performance.now();
        chunks.push(chunk);
        progress();
        controller.enqueue(chunk);
      },
    }));
    const module = await WebAssembly.compileStreaming(
      new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }))
      .catch(said(link.href));
    await check(await new Blob(chunks).arrayBuffer(), link, name(link.href));
    const rom = await romBytes.catch(said(romLink.href));
    await check(rom, romLink, name(romLink.href));
    showLoading('Starting the emulator…', 1);
    return { module, rom };
  } finally {
    done = true;
    clearInterval(watch);
  }
}

