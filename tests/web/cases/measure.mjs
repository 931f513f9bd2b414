// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Measurements: the load to the first menu frame, the main thread's busy
// share in the menu and in a game, the frames a second, what the page
// loads, and the load on a slow network. Each writes what it measured into
// the run's report.
import {EXITING_MENU, check, loadPuppeteer, siteFiles, withGame} from '../harness.mjs';

// Each measurement of the main thread lasts this long.
const MEASURE_MS = 3000;
// Each is taken this many times and the quietest kept: other work on the
// machine only ever adds to the main thread's busy time.
const MEASURE_TIMES = 3;
// What the page loads, gzipped, at most (the goal is 600 KB).
const TOTAL_GZIP_LIMIT = 660e3;
// The first menu frame on Fast 3G, at most (the goal is 5 s).
const FAST_3G_LIMIT_MS = 6500;

// The main thread's busy share over a stretch of wall-clock time, with the
// flips made: the program's own share, measured in the page (the layer
// times it from each resume to its next wait: platform/web/browser.cpp), in both
// engines; and in chromium the whole of the thread's work besides
// (Performance.getMetrics' TaskDuration), which Firefox's protocol lacks.
async function quietestBusyShare(g, ms) {
  const all = [];
  for (let i = 0; i < MEASURE_TIMES; ++i)
    all.push(await busyShare(g, ms));
  const best = all.reduce((a, b) => (b.busy < a.busy ? b : a));
  return {...best, all: all.map((m) => Number(m.busy.toFixed(4)))};
}

async function busyShare(g, ms) {
  const cdp = g.engine === 'chromium' ? await g.page.createCDPSession() : null;
  const metric = async () => {
    const page = await g.page.evaluate(() => ({program: quorvel.busyMs, flips: quorvel.flips,
                                               at: performance.now()}));
    if (!cdp)
      return page;
    const m = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map(
        (x) => [x.name, x.value]));
    return {...page, task: m.TaskDuration, script: m.ScriptDuration};
  };
  if (cdp)
    await cdp.send('Performance.enable');
  const a = await metric();
  await new Promise((r) => setTimeout(r, ms));
  const b = await metric();
  if (cdp)
    await cdp.detach();
  const wall = (b.at - a.at) / 1000;
  const program = (b.program - a.program) / 1000 / wall;
  const out = {program, flipsPerSecond: (b.flips - a.flips) / wall};
  if (cdp) {
    out.task = (b.task - a.task) / wall;
    out.script = (b.script - a.script) / wall;
  }
  // What the engine lets us see of the whole thread; in Firefox, the
  // program's share.
  out.busy = cdp ? out.task : program;
  return out;
}

// Put in the page before it loads: every value the loading bar shows, in
// order, from the page's first bytes to the menu.
function watchProgress() {
  window.quorvelBar = [];
  const look = () => {
    const bar = document.querySelector('#loading progress');
    const seen = window.quorvelBar;
    if (bar && !document.getElementById('loading').hidden &&
        (seen.length === 0 || seen[seen.length - 1] !== bar.value))
      seen.push(bar.value);
    if (!window.quorvel || !window.quorvel.flips)
      setTimeout(look, 10);
  };
  look();
}

export const cases = {
  // Load to the first menu frame, the main thread's busy share in the menu
  // and in a game, a game's frames per second, the sizes.
  async 'performance'(run) {
    await withGame(run, async (g) => {
      await g.menuShown();
      const first = await g.page.evaluate(() => quorvel.firstFlipMs);
      run.report.firstMenuFrameMs = first;
      run.report.menu = await quietestBusyShare(g, MEASURE_MS);
      await g.hold('Enter', 'the game to start', async () => (await g.count(EXITING_MENU)) >= 1);
      run.report.game = await quietestBusyShare(g, MEASURE_MS);
      // Every file the page loaded, as it came (gzipped where the server
      // has a gzip copy, as tools/web serves it), by the page's own count.
      run.report.sizes = await g.page.evaluate(() => {
        const out = {};
        for (const e of [...performance.getEntriesByType('navigation'),
                         ...performance.getEntriesByType('resource')])
          if (!e.name.includes('/desktop/'))
            out[new URL(e.name).pathname.slice(1) || 'index.html'] =
                {raw: e.decodedBodySize, sent: e.encodedBodySize};
        return out;
      });
      const total = Object.values(run.report.sizes).reduce((n, f) => n + f.sent, 0);
      for (const f of Object.values(siteFiles(run.site)))
        check(run.report.sizes[f.name], 'the page did not load ' + f.name + ': ' +
              JSON.stringify(Object.keys(run.report.sizes)));
      run.report.sizes.total = total;
      check(first < 1500, 'the first menu frame came ' + first + ' ms after the page began');
      check(run.report.menu.busy < 0.5, 'the menu kept the main thread busy ' +
            (100 * run.report.menu.busy).toFixed(1) + ' % of the time');
      check(run.report.game.busy < 0.1, 'a game kept the main thread busy ' +
            (100 * run.report.game.busy).toFixed(1) + ' % of the time (' + run.engine + ')');
      // The menu waits at least 33 ms after each flip: at most 30.3 a second
      // (fewer on a busy machine), and the browser's frame is not waited for
      // on top of it (else about 20, three of the display's frames).
      check(run.report.menu.flipsPerSecond > 24 && run.report.menu.flipsPerSecond <= 30.5,
            'the menu showed ' + run.report.menu.flipsPerSecond.toFixed(1) + ' frames a second');
      // A frame lasts at least 30 ms: up to 33 a second.
      check(run.report.game.flipsPerSecond > 25 && run.report.game.flipsPerSecond < 34,
            'a game showed ' + run.report.game.flipsPerSecond.toFixed(1) + ' frames a second');
      check(total < TOTAL_GZIP_LIMIT, 'the page loads ' + total + ' bytes gzipped: ' +
            JSON.stringify(run.report.sizes));
    });
  },

  // On puppeteer's "Fast 3G" the page shows its progress within half a
  // second of its first response, the bar rises as the files come, step by
  // step and never back, and the menu's first frame comes (chromium only:
  // network throttling).
  async 'slow-network'(run) {
    await withGame(run, {noLoad: true, before: watchProgress}, async (g) => {
      await g.page.emulateNetworkConditions(loadPuppeteer().PredefinedNetworkConditions['Fast 3G']);
      await g.page.goto(g.url, {waitUntil: 'domcontentloaded'});
      await g.menuShown();
      // From the page's first bytes (its first script, in its head) and
      // from the response's headers, which the throttling may send a
      // latency ahead of the bytes.
      const t = await g.page.evaluate(() => {
        const nav = performance.getEntriesByType('navigation')[0];
        return {page: quorvel.pageStartMs, response: nav.responseStart,
                responseEnd: nav.responseEnd, progress: quorvel.progressShownMs,
                first: quorvel.firstFlipMs};
      });
      run.report.fast3g = {progressAfterPageStartMs: t.progress - t.page,
                       progressAfterResponseMs: t.progress - t.response,
                       pageAfterResponseMs: t.page - t.response, firstMenuFrameMs: t.first};
      check(t.progress - t.page < 500,
            'the progress showed ' + (t.progress - t.page).toFixed(0) + ' ms after the page began: ' +
            JSON.stringify(t));
      check(t.first < FAST_3G_LIMIT_MS, 'on Fast 3G the first menu frame came after ' +
            t.first.toFixed(0) + ' ms');
      const bar = await g.page.evaluate(() => window.quorvelBar);
      run.report.fast3g.bar = bar;
      const between = bar.filter((v) => v > 0 && v < 100);
      check(between.length >= 3 && bar.every((v, i) => i === 0 || v > bar[i - 1]),
            'on Fast 3G the loading bar showed ' + JSON.stringify(bar) +
            ' (want it rising through at least 3 values between 0 and 100)');
    });
  },
};

// Network throttling is chromium's protocol alone.
export const chromiumOnly = {'slow-network': 'network throttling (Network.emulateNetworkConditions)'};
