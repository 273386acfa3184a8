// The browser driver the page's checks share (the tests in tests/web and the benchmark,
// tools/bench/page_bench.mjs): Debian's Chromium or Firefox ESR started headless by puppeteer-core
// with a profile of its own, given a view, and the page served by tools/web/serve.py on a free
// port of 127.0.0.1.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 ' +
                           '(KHTML, like Gecko) Chrome/131.0.0.0 Mobile Safari/537.36';

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

// Until it answers, for up to a minute (a Python start on a loaded machine takes seconds).
export async function waitForServer(url) {
  let last = 'no connection';
  for (let i = 0; i < 600; i++) {
    try {
      const r = await fetch(url);
      if (r.ok) return;
      last = `HTTP ${r.status}`;
    } catch {}
    await sleep(100);
  }
  throw new Error(`nothing answers at ${url} within a minute (${last})`);
}

// A server started as `command args` (env added to ours) in a process group of its own, so that
// its own children (nginx's workers) end with it, once it answers at url; stop() ends it all and
// resolves once it has, log() is the last of what it said.
export async function startServer(command, args, url, { env = {}, name = command } = {}) {
  const child = spawn(command, args, { env: { ...process.env, ...env },
                                       stdio: ['ignore', 'pipe', 'pipe'], detached: true });
  let log = '';
  for (const stream of [child.stdout, child.stderr])
    stream.on('data', (d) => { log = (log + d).slice(-20000); });
  const closed = new Promise((resolve) => child.on('close', resolve));
  const stop = () => {
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {}
    return closed;
  };
  try {
    await waitForServer(url);
  } catch (e) {
    await stop();
    throw new Error(`${name} does not answer: ${log.slice(-2000) || e.message}`);
  }
  return { stop, log: () => log };
}

// The site served by tools/web/serve.py until stop().
export async function serveSite(serveScript, site) {
  const port = await freePort();
  const url = `http://127.0.0.1:${port}/`;
  const server = await startServer('python3', [serveScript, site], url,
                                   { env: { PORT: String(port) }, name: 'serve.py' });
  return { url, ...server };
}

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(':'))
    for (const name of names)
      if (fs.existsSync(path.join(dir, name))) return path.join(dir, name);
  return null;
}

// How each browser is started and given a view. Firefox ESR's WebDriver BiDi grows with each
// release: Debian 12's first ESR lacks the screen orientation that puppeteer sends with every
// viewport, so Firefox gets the plain BiDi viewport command, and a user agent only where it
// knows how.
let saidNoAgent = false;
const kinds = {
  chromium: {
    executable: () => process.env.VEXLO_CHROMIUM || findOnPath(['chromium', 'chromium-browser']),
    options: (userDataDir) => {
      const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
      // Chromium refuses to start as root with its sandbox; users are not root.
      if (process.getuid?.() === 0) args.push('--no-sandbox');
      return { args, userDataDir };
    },
    emulate: async (page, view) => {
      await page.setViewport({ width: view.width, height: view.height,
                               deviceScaleFactor: view.deviceScaleFactor, hasTouch: true,
                               isMobile: Boolean(view.phone) });
      if (view.phone) await page.setUserAgent(PHONE_AGENT);
    },
  },
  firefox: {
    executable: () => process.env.VEXLO_FIREFOX || findOnPath(['firefox-esr', 'firefox']),
    // No sound server and no GPU here: the page must need neither.
    options: (userDataDir) => ({ browser: 'firefox', userDataDir, extraPrefsFirefox: {
      'media.cubeb.backend': 'null', 'webgl.disabled': true, 'app.update.enabled': false,
      'browser.shell.checkDefaultBrowser': false, 'network.captive-portal-service.enabled': false } }),
    emulate: async (page, view) => {
      await page.mainFrame().browsingContext.setViewport({
        viewport: { width: view.width, height: view.height },
        devicePixelRatio: view.deviceScaleFactor });
      if (view.phone) {
        try {
          await page.setUserAgent(PHONE_AGENT);
        } catch (e) {
          if (!/unknown command|not supported/i.test(String(e.message))) throw e;
          if (!saidNoAgent) console.log("this Firefox cannot take a phone's user agent: the phone views are its size only");
          saidNoAgent = true;
        }
      }
    },
  },
};
export const browserNames = Object.keys(kinds);

// The browser called name (chromium or firefox) as puppeteer-core in modules drives it, or null
// where it is not installed. launch() starts a new one with a new profile in a temporary home of
// its own (both browsers write beside the profile too: ~/.config, ~/.cache, ~/.mozilla,
// ~/Downloads), never the user's; close() ends every one started and removes their homes.
export function browserKind(name, modules) {
  const kind = kinds[name];
  if (!kind) throw new Error(`no browser '${name}' (browsers: ${browserNames.join(', ')})`);
  const executablePath = kind.executable();
  if (!executablePath) return null;
  const puppeteer = createRequire(path.resolve(modules, 'x.js'))('puppeteer-core');
  const profiles = [], started = [];
  return {
    executablePath,
    emulate: kind.emulate,
    async launch() {
      const home = fs.mkdtempSync(path.join(os.tmpdir(), `vexlo-${name}-`));
      profiles.push(home);
      const profile = path.join(home, 'profile');
      fs.mkdirSync(profile);
      const env = { ...process.env, HOME: home, XDG_CONFIG_HOME: path.join(home, '.config'),
                    XDG_CACHE_HOME: path.join(home, '.cache'), XDG_DATA_HOME: path.join(home, '.local/share') };
      const browser = await puppeteer.launch({ executablePath, headless: true, env, ...kind.options(profile) });
      started.push(browser);
      return browser;
    },
    async close() {
      for (const browser of started.splice(0)) await browser.close().catch(() => {});
      for (const profile of profiles.splice(0)) fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The exit status of a check that skips: CTest's SKIP_RETURN_CODE.
export const SKIP = 77;

// The first browser of a kind (named name in messages), launched; where this system gives it no
// sandbox (a chroot or a container, for an ordinary user) the check is skipped, said before
// anything else is started. Any other failure to start is thrown.
export async function launchOrSkip(kind, name) {
  try {
    return await kind.launch();
  } catch (e) {
    const why = e.message.split('\n').find((line) => /sandbox/i.test(line));
    await kind.close();
    if (!why) throw e;
    console.log(`SKIPPED: ${name} has no usable sandbox here: ${why.trim()}`);
    process.exit(SKIP);
  }
}

// The CPU time, in ms, that a browser's processes have used so far: every process below its
// first, and what its finished children used (Linux's /proc).
export function browserCpuMs(browser) {
  const root = browser.process()?.pid;
  if (!root) return null;
  const tick = 1000 / 100; // USER_HZ
  const parents = new Map(), times = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue;
    }
    // The command name may hold spaces and parentheses: the fields start after the last ')'.
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(Number(entry), Number(f[1]));
    times.set(Number(entry), { own: Number(f[11]) + Number(f[12]), children: Number(f[13]) + Number(f[14]) });
  }
  const within = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p)) if (p === root) return true;
    return false;
  };
  let ticks = times.get(root)?.children ?? 0;
  for (const [pid, t] of times) if (within(pid)) ticks += t.own;
  return ticks * tick;
}

// The page's pace over seconds: emulated frames a second, by the page's own count (window.vexlo,
// page.js), and the whole browser's CPU time per emulated frame.
export async function measurePace(browser, page, seconds) {
  const count = () => page.evaluate(() => [window.vexlo.frames, window.vexlo.framesAt]);
  const [f0, t0] = await count(), c0 = browserCpuMs(browser);
  await sleep(seconds * 1000);
  const [f1, t1] = await count(), c1 = browserCpuMs(browser);
  const frames = f1 - f0;
  return { fps: (1000 * frames) / (t1 - t0), cpuPerFrame: c0 === null || !frames ? NaN : (c1 - c0) / frames };
}

// Milliseconds from each press the page has seen to the display frame that first showed its
// picture, in the order pressed; a press not yet shown is left out.
export function pressTimes(page) {
  return page.evaluate(() => window.vexlo.presses.filter((p) => p.shown !== null).map((p) => p.shown - p.at));
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// What axe-core (from modules) finds against the page's accessibility as it stands, every rule
// and every impact: a line for each violation, naming the elements; none where it finds nothing.
export async function accessibilityViolations(page, modules) {
  await page.evaluate(fs.readFileSync(path.resolve(modules, 'axe-core/axe.min.js'), 'utf8'));
  return page.evaluate(async () => {
    // The rule that a control's name begins with its visible text is still experimental.
    const { violations } = await window.axe.run(document, {
      resultTypes: ['violations'], rules: { 'label-content-name-mismatch': { enabled: true } } });
    return violations.map((v) => `${v.id} (${v.impact}): ${v.help}: ` +
                                 v.nodes.map((n) => n.target.join(' ')).join(', '));
  });
}

// What a first visit may download on any host, compressing or not: the core's gzip is 1.5 MB.
export const FIRST_VISIT_BYTES = 1.7e6;

// The text of the page's message once it offers Try again (in place of the screens, or the
// note of a page whose scripts did not come), within timeout ms; null if none comes.
export function messageWithRetry(page, timeout) {
  return page.waitForFunction(() => {
    const shown = ['message', 'static-note'].map((id) => document.getElementById(id))
      .find((e) => e && !e.hidden && e.querySelector('#retry'));
    return shown?.textContent ?? false;
  }, { timeout, polling: 20 }).then((h) => h.jsonValue()).catch(() => null);
}

// Waits for the page's first picture; returns its time, performance.now() from the load's start.
export async function firstPicture(page, timeout = 60000) {
  await page.waitForFunction(() => window.vexlo?.firstPicture != null, { timeout, polling: 50 });
  return page.evaluate(() => window.vexlo.firstPicture);
}

// Links to load the page over, as Chromium's network emulation makes them (bytes a second).
export const LINKS = [
  { name: '10 Mbit/s, 40 ms', latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8,
    target: 3000 },
  { name: '1.6 Mbit/s, 150 ms', latency: 150, downloadThroughput: 1.6e6 / 8,
    uploadThroughput: 750e3 / 8, target: 10000 },
];
// A second visit's target on every link: the cache holds all but index.html.
export const SECOND_VISIT_TARGET = 1000;

// Milliseconds from navigation to the page's first picture over a link, in Chromium (the only
// browser that emulates one): cold, in a new browser with an empty cache, then warm, a second
// visit in the same browser; the bytes each visit took over the link; what the loading state said
// midway; and what a screen reader heard over the cold visit.
export async function firstPictureOverLink(kind, url, view, link) {
  const browser = await kind.launch();
  try {
    const page = await browser.newPage();
    await kind.emulate(page, view);
    const client = await page.createCDPSession();
    await client.send('Network.enable');
    await client.send('Network.emulateNetworkConditions', { offline: false, ...link });
    let bytes = 0;
    client.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    // What a screen reader would hear: each change of a live region's text, in order.
    await page.evaluateOnNewDocument(() => {
      window.vexloHeard = [];
      new MutationObserver((records) => {
        for (const r of records) {
          const node = r.target.nodeType === 1 ? r.target : r.target.parentElement;
          const live = node?.closest('[aria-live], [role=status], [role=alert]');
          const text = live?.textContent;
          if (text && !live.hidden && window.vexloHeard.at(-1) !== text) window.vexloHeard.push(text);
        }
      }).observe(document, { subtree: true, childList: true, characterData: true });
    });
    const visit = async () => {
      await page.goto(url, { waitUntil: 'domcontentloaded' });
      return firstPicture(page, 120000);
    };
    let midway = null;
    const watching = (async () => {
      await sleep(link.target / 3);
      midway = await page.evaluate(() => document.getElementById('loading-text')?.textContent)
        .catch(() => null);
    })();
    const cold = await visit();
    const coldBytes = bytes;
    await watching;
    const heard = await page.evaluate(() => window.vexloHeard);
    const warm = await visit();
    return { cold, warm, coldBytes, warmBytes: bytes - coldBytes, midway, heard };
  } finally {
    await browser.close();
  }
}
