// The web page's figures in each browser, headless, at 1280x800 and device pixel ratio 2, the page
// served on 127.0.0.1: emulated frames a second over SECONDS, the whole browser's CPU time per
// emulated frame, and the time from a press (by key, mouse and touch in turn, 20 in all) to the
// display frame that first shows its picture, median and worst. Chromium once more with its CPU
// throttled 4 times, as a mid-range phone; and what the page costs at rest, the picture still,
// in cores. Then, in Chromium, the time from navigation to the first picture over two emulated
// links, cold and on a second visit; and on every stock host (serve.py, Python's http.server,
// busybox httpd, Debian's nginx) the bytes of a first visit and its first picture at 10 Mbit/s,
// and on one that compresses nothing at 400 kbit/s; in both browsers, through a relay at 10 Mbit/s
// that resets every connection 1.1 MB in, how long the page takes to say so and how long Try
// again takes to the picture once the link is back, against a first visit through the same relay.
// Each figure that misses its target is marked, with the reason where the bench can tell it;
// nothing fails on them (the machine is shared). Run from make bench.
//
//   node page_bench.mjs SITE_DIR NODE_MODULES SERVE_SCRIPT [SECONDS]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { FIRST_VISIT_BYTES, LINKS, SECOND_VISIT_TARGET, browserCpuMs, browserKind, firstPicture,
         firstPictureOverLink, measurePace, median, messageWithRetry, pressTimes, serveSite,
         sleep } from '../browser/browsers.mjs';
import { resetRelay } from '../browser/reset_relay.mjs';
import { serveStock, stockHosts } from '../browser/stock_hosts.mjs';
import { FRAMES_PER_SECOND } from '../facts/console.mjs';
import { PACE_FRAMES } from '../facts/frontend.mjs';

// Absolute: nginx's paths are made from them.
const [site, modules, serveScript, secondsText = '30'] =
  process.argv.slice(2).map((a, i) => (i < 2 ? path.resolve(a) : a));
const seconds = Number(secondsText);
if (!serveScript || !Number.isInteger(seconds) || seconds < 1) {
  console.error('usage: node page_bench.mjs SITE_DIR NODE_MODULES SERVE_SCRIPT [SECONDS (a whole number, at least 1)]');
  process.exit(2);
}
const PRESSES = 20;
// The page's targets: the console's pace, and from a press to its picture (unthrottled).
const PACE_TOLERANCE = 0.3, PRESS_MEDIAN_MS = 67, PRESS_WORST_MS = 100;
// At rest, the picture still: the whole browser's CPU, in cores.
const REST_CORES = 0.07;
// A first visit on any host: at most FIRST_VISIT_BYTES, and its first picture within 1.2 times
// their time on the link and 0.3 s more at 10 Mbit/s; at 400 kbit/s, on a host that compresses
// nothing, within 40 s.
const HOST_LINKS = [
  { ...LINKS[0], target: (bytes) => 1.2 * (1000 * bytes) / LINKS[0].downloadThroughput + 300 },
  { name: '400 kbit/s, 40 ms', latency: 40, downloadThroughput: 400e3 / 8, uploadThroughput: 400e3 / 8,
    target: () => 40000, only: 'python3 -m http.server' },
];

// A figure as the tables print it: marked where it misses its target, with why where known.
const MISS = '<< MISSED';
function figure(text, met, why = '') {
  return met ? text : `${text} ${MISS}${why ? ` (${why})` : ''}`;
}

// What the bench is doing, on standard error, when it starts and every 10 s after.
let phase = null, phaseAt = 0;
function say(text) {
  [phase, phaseAt] = [text, Date.now()];
  process.stderr.write(`page_bench: ${text}\n`);
}
const ticker = setInterval(() => {
  if (phase) process.stderr.write(`page_bench: ${phase}: ${Math.round((Date.now() - phaseAt) / 1000)} s in\n`);
}, 10000);
const runs = [
  { browser: 'chromium', throttle: 1, cpuTarget: 5 },
  { browser: 'chromium', throttle: 4, cpuTarget: null },
  { browser: 'firefox', throttle: 1, cpuTarget: 8 },
];

async function pressTwenty(page) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('button-r').getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  const ways = [
    async () => { await page.keyboard.down('l'); await sleep(5); await page.keyboard.up('l'); },
    () => page.mouse.click(box.x, box.y),
    () => page.touchscreen.tap(box.x, box.y),
  ];
  for (let i = 0; i < PRESSES; i++) {
    const before = (await pressTimes(page)).length;
    await ways[i % ways.length]();
    for (let waited = 0; (await pressTimes(page)).length === before && waited < 3000; waited += 20)
      await sleep(20);
    // Presses fall at every phase of the console's frame.
    await sleep(100 + Math.random() * 200);
  }
  return pressTimes(page);
}

// What a visit's bytes cost on a link by themselves: what a miss over a link owes to its size.
function onTheLink(bytes, link) {
  const ms = (1000 * bytes) / link.downloadThroughput;
  return `${(bytes / 1e6).toFixed(2)} MB, ${ms.toFixed(0)} ms of it on the link alone`;
}

const server = await serveSite(serveScript, site);
const rows = [], loads = [], hostRows = [], lostRows = [];
// A lost link is said within this, and Try again is as fast as a first visit (a fifth of slack).
const SAID_LOST_MS = 5000, RETRY_SLACK = 1.2;

// Through a relay that resets every connection once 1.1 MB has gone down: milliseconds from the
// break to the page's message, from Try again's navigation (the link back) to the picture, and
// of a first visit through a fresh relay, in a new browser each.
async function lostLink(kind, serverUrl) {
  const port = Number(new URL(serverUrl).port);
  const visit = async (limit) => {
    const relay = await resetRelay(port, limit);
    const browser = await kind.launch();
    try {
      const page = await browser.newPage();
      await page.goto(relay.url, { waitUntil: 'domcontentloaded' }).catch(() => {});
      // The page's own time of its first picture counts from its navigation.
      if (limit === null) return { first: await firstPicture(page, 120000) };
      while (!relay.broken()) await sleep(5);
      const broke = performance.now();
      if ((await messageWithRetry(page, 60000)) === null) throw new Error('the page never said the link was lost');
      const said = performance.now() - broke;
      relay.up();
      await Promise.all([page.waitForNavigation({ waitUntil: 'domcontentloaded' }), page.click('#retry')]);
      return { said, retry: await firstPicture(page, 120000) };
    } finally {
      await kind.close();
      await relay.close();
    }
  };
  const { first } = await visit(null);
  return { first, ...(await visit(1.1e6)) };
}
try {
  for (const run of runs) {
    const kind = browserKind(run.browser, modules);
    const label = `${run.browser}${run.throttle > 1 ? ` (CPU ${run.throttle}x slower)` : ''}`;
    say(`${label}: ${seconds} s of frames, then ${PRESSES} presses`);
    if (!kind) {
      rows.push([label, 'not installed']);
      continue;
    }
    try {
      const browser = await kind.launch();
      const page = await browser.newPage();
      await kind.emulate(page, { width: 1280, height: 800, deviceScaleFactor: 2 });
      if (run.throttle > 1) await page.emulateCPUThrottling(run.throttle);
      await page.goto(server.url, { waitUntil: 'load' });
      await page.waitForFunction(() => window.vexlo?.frames > 0, { timeout: 60000 });
      await sleep(2000);
      const pace = await measurePace(browser, page, seconds);
      const presses = await pressTwenty(page);
      // At rest: the last press's picture long shown, nothing pressed.
      await sleep(2000);
      const [c0, t0] = [browserCpuMs(browser), performance.now()];
      await sleep(seconds * 1000);
      const rest = (browserCpuMs(browser) - c0) / (performance.now() - t0);
      const slow = await page.evaluate(() => window.vexlo.slow);
      const unthrottled = run.throttle === 1, paceMet = Math.abs(pace.fps - FRAMES_PER_SECOND) <= PACE_TOLERANCE;
      const [pressMedian, pressWorst] = [median(presses), Math.max(...presses)];
      rows.push([label,
                 figure(pace.fps.toFixed(2), paceMet || !unthrottled),
                 figure(pace.cpuPerFrame.toFixed(2), run.cpuTarget === null || pace.cpuPerFrame <= run.cpuTarget),
                 run.cpuTarget ?? '-',
                 figure(`${pressMedian?.toFixed(0)} / ${pressWorst.toFixed(0)}`,
                        !unthrottled || (pressMedian <= PRESS_MEDIAN_MS && pressWorst <= PRESS_WORST_MS)),
                 figure(`${presses.length} of ${PRESSES}`, presses.length === PRESSES),
                 // Saying so is right where the pace is missed, and wrong where it is kept.
                 slow === null ? figure('no', !(unthrottled && !paceMet), 'the pace was missed unsaid')
                   : figure(`yes, ${slow.toFixed(1)}`, !paceMet || !unthrottled,
                            `it kept ${pace.fps.toFixed(2)} over ${seconds} s; the page judged an earlier ${PACE_FRAMES} frames`),
                 figure(rest.toFixed(3), !unthrottled || rest <= REST_CORES)]);
    } catch (e) {
      rows.push([label, `failed: ${e.message.split('\n')[0]}`]);
    } finally {
      await kind.close();
    }
  }
  const kind = browserKind('chromium', modules);
  for (const link of kind ? LINKS : []) {
    say(`chromium over ${link.name}: a cold visit and a second one`);
    try {
      const r = await firstPictureOverLink(kind, server.url, { width: 1280, height: 800, deviceScaleFactor: 2 }, link);
      loads.push([link.name,
                  figure(r.cold.toFixed(0), r.cold <= link.target, onTheLink(r.coldBytes, link)), link.target,
                  figure(r.warm.toFixed(0), r.warm <= SECOND_VISIT_TARGET, onTheLink(r.warmBytes, link)),
                  SECOND_VISIT_TARGET]);
    } catch (e) {
      loads.push([link.name, `failed: ${e.message.split('\n')[0]}`]);
    } finally {
      await kind.close();
    }
  }
  for (const name of ['chromium', 'firefox']) {
    const lostKind = browserKind(name, modules);
    if (!lostKind) continue;
    say(`${name} through a link lost mid-load`);
    try {
      const r = await lostLink(lostKind, server.url);
      lostRows.push([name, figure(r.said.toFixed(0), r.said <= SAID_LOST_MS), SAID_LOST_MS,
                     figure(r.retry.toFixed(0), r.retry <= RETRY_SLACK * r.first), r.first.toFixed(0)]);
    } catch (e) {
      lostRows.push([name, `failed: ${e.message.split('\n')[0]}`]);
    }
  }
  // Every stock host, as a visitor meets it.
  const hosts = { 'serve.py': null, ...stockHosts(path.join(modules, '..', 'nginx', 'root')) };
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vexlo-bench-hosts-'));
  try {
    for (const [name, host] of kind ? Object.entries(hosts) : []) {
      for (const link of HOST_LINKS.filter((l) => !l.only || l.only === name)) {
        say(`chromium from ${name} over ${link.name}`);
        let served = null;
        try {
          served = host ? await serveStock(hosts, name, site, work) : null;
          const r = await firstPictureOverLink(kind, served ? served.url(false) : server.url,
                                               { width: 1280, height: 800, deviceScaleFactor: 2 }, link);
          const target = link.target(r.coldBytes);
          hostRows.push([name, link.name,
                         figure((r.coldBytes / 1e6).toFixed(2), r.coldBytes <= FIRST_VISIT_BYTES),
                         (FIRST_VISIT_BYTES / 1e6).toFixed(2),
                         figure(r.cold.toFixed(0), r.cold <= target, onTheLink(r.coldBytes, link)),
                         target.toFixed(0)]);
        } catch (e) {
          hostRows.push([name, link.name, `failed: ${e.message.split('\n')[0]}`]);
        } finally {
          await kind.close();
          await served?.stop();
        }
      }
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
} finally {
  server.stop();
  clearInterval(ticker);
}
const print = (table) => {
  const widths = table[0].map((_, i) => Math.max(...table.map((r) => String(r[i] ?? '').length)));
  for (const r of table) console.log(r.map((c, i) => String(c ?? '').padEnd(widths[i])).join('  '));
};
console.log(`The page at 1280x800, ratio 2, headless; ${seconds} s of frames, ${PRESSES} presses by key, mouse and touch`);
console.log(`targets: ${FRAMES_PER_SECOND.toFixed(2)} +- ${PACE_TOLERANCE} frames a second and press to picture at most ` +
            `${PRESS_MEDIAN_MS} ms median and ${PRESS_WORST_MS} ms worst (unthrottled);`);
console.log(`         CPU per frame at most the target column; figures that miss are marked ${MISS}`);
console.log(`         at rest (the picture still, over ${seconds} s) at most ${REST_CORES} cores (unthrottled)`);
print([['browser', 'frames/s', 'CPU ms/frame', 'target', 'press ms median / worst', 'presses shown',
        'said slow', 'cores at rest'], ...rows]);
if (loads.length) {
  console.log('\nChromium, navigation to the first picture over an emulated link (ms)');
  print([['link', 'cold', 'target', 'second visit', 'target'], ...loads]);
}
if (lostRows.length) {
  console.log('\nA link lost 1.1 MB into a first visit, through a relay at 10 Mbit/s: ms from the break to the');
  console.log(`page saying so, and from Try again (the link back) to the picture, against a first visit (within ${RETRY_SLACK}x)`);
  print([['browser', 'said', 'target', 'Try again', 'first visit'], ...lostRows]);
}
if (hostRows.length) {
  console.log('\nChromium, a first visit from each stock host as it comes: MB over the link, and ms from navigation');
  console.log('to the first picture (at 10 Mbit/s within 1.2 times the bytes\' time and 0.3 s; at 400 kbit/s 40 s)');
  print([['host', 'link', 'MB', 'target', 'first picture', 'target'], ...hostRows]);
}
