// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Offline play (web/sw.js, put in place by web/offline.js): a visit, then
// the network gone; a page where there are no service workers; a new build
// fetched behind the kept one, which a returning player sees at once, and
// used only whole: from the next visit, or at once from the page's offer.
import {createHash} from 'node:crypto';
import {cpSync, existsSync, mkdtempSync, readFileSync, renameSync, rmSync, statSync,
        writeFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {EXITING_MENU, Game, PAGE_DEADLINE_MS, check, siteFiles} from '../harness.mjs';
import {axeViolations} from './access.mjs';
import {SCREEN_H, SCREEN_W} from '../pixels.mjs';

// A slow mobile network, each way, for a returning player during a new
// deploy (chromium: network throttling).
const SLOW_NETWORK = {download: 60e3, upload: 60e3, latency: 100};
// A returning player sees the page's progress this soon after the
// navigation began, at most: the kept build, not the new one coming.
const RETURNING_SHOWN_MS = 500;
// With no build kept, the page's first bytes come this soon after the
// navigation began, at most: the network's, with the worker still waiting
// for the build's list.
const NETWORK_ANSWER_MS = 2500;
// What the engines say of a request that a reload cut short; and what
// Firefox says, now and then as a page is reloaded, of a load with no
// address (none of the page's own).
const ABORTED = /\((NS_BINDING_ABORTED|net::ERR_ABORTED)\)|^page error: Failed to load ‘’\./;
// The list of a build's files (packaging/web/build_list.py).
const BUILD_LIST = 'build.json';


// A server of its own for the offline cases, on a copy of the site that a
// case may change into a new build: `down` makes every request fail as
// with no network, `failing` names a file answered with 503, `held` one
// not answered until `release()`. It gzips what it sends to a browser that
// accepts it, as a host would.
async function siteCopy(site) {
  const dir = mkdtempSync(join(tmpdir(), 'quorvel-site-'));
  cpSync(site, dir, {recursive: true});
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.css': 'text/css', '.json': 'application/json', '.png': 'image/png',
                 '.webmanifest': 'application/manifest+json'};
  const s = {dir, down: false, failing: null, held: null, served: []};
  const waiting = [];
  s.release = () => {
    s.held = null;
    waiting.splice(0).forEach((answer) => answer());
  };
  s.server = createServer((req, res) => {
    if (s.down) {
      req.socket.destroy();
      return;
    }
    let path = decodeURIComponent(new URL(req.url, 'http://x').pathname).slice(1);
    if (path === '')
      path = 'index.html';
    s.served.push(path);
    if (path === s.held) {
      waiting.push(() => s.server.emit('request', req, res));
      return;
    }
    const file = join(dir, path);
    if (path === s.failing || !file.startsWith(dir) || !existsSync(file) ||
        !statSync(file).isFile()) {
      res.writeHead(path === s.failing ? 503 : 404);
      res.end();
      return;
    }
    const headers = {'Content-Type': types[extname(file)] || 'application/octet-stream',
                     'Cache-Control': 'no-store'};
    let body = readFileSync(file);
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      body = gzipSync(body);
      headers['Content-Encoding'] = 'gzip';
    }
    res.writeHead(200, headers);
    res.end(body);
  });
  await new Promise((ok) => s.server.listen(0, '127.0.0.1', ok));
  s.url = 'http://127.0.0.1:' + s.server.address().port + '/';
  s.close = () => {
    s.server.closeAllConnections();
    s.server.close();
    rmSync(dir, {recursive: true, force: true});
  };
  // Makes the copy another build, called mark: its page and page.js say
  // so, and build.json names it (as packaging/web/build_list.py does, by a new name).
  // With `worker` the deploy changes sw.js too; with `program` the engine
  // script takes a new hashed name, the old one gone, as in a deploy of a
  // new program into a fresh folder.
  s.rebuild = (mark, {worker = false, program = false} = {}) => {
    const edit = (f, fn) => writeFileSync(join(dir, f), fn(readFileSync(join(dir, f), 'utf8')));
    if (worker)
      edit('sw.js', (t) => t + '// ' + mark + '\n');
    if (program) {
      const old = JSON.parse(readFileSync(join(dir, BUILD_LIST), 'utf8')).files
        .find((f) => /^index\.[0-9a-f]{12}\.js$/.test(f));
      const renamed = 'index.' + createHash('sha256').update(mark).digest('hex').slice(0, 12) +
                      '.js';
      renameSync(join(dir, old), join(dir, renamed));
      for (const f of ['index.html', BUILD_LIST])
        edit(f, (t) => t.replaceAll(old, renamed));
    }
    edit('index.html', (t) => t.replace(/<meta name="quorvel-mark"[^>]*>\n|<\/head>/,
        (m) => '<meta name="quorvel-mark" content="' + mark + '">\n' +
               (m === '</head>' ? m : '')));
    edit('page.js', (t) => t.replace(/\nwindow\.quorvelMark = .*\n$|$/,
        () => '\nwindow.quorvelMark = ' + JSON.stringify(mark) + ';\n'));
    edit('build.json', (t) => {
      const b = JSON.parse(t);
      b.build = mark;
      return JSON.stringify(b);
    });
  };
  return s;
}

// Which build the page shows: its page's mark and page.js's, with whether
// a service worker served it.
const shownBuild = (g) => g.page.evaluate(() => {
  const meta = document.querySelector('meta[name="quorvel-mark"]');
  return {page: meta ? meta.content : null, script: window.quorvelMark || null,
          worker: !!(navigator.serviceWorker && navigator.serviceWorker.controller)};
});

// The builds the worker keeps, and the one it calls newest.
const keptBuilds = (g) => g.page.evaluate(async () => {
  const builds = (await caches.keys()).filter((k) => k.startsWith('quorvel-build-'))
    .map((k) => k.slice('quorvel-build-'.length));
  const newest = await (await caches.open('quorvel-records'))
    .match(new URL('quorvel-record/newest', location.href).href);
  return {builds, newest: newest ? await newest.text() : null};
});

// Runs body(s) with a server of its own on a copy of the site, closed and
// removed afterwards however the body ends.
async function withSiteCopy(site, body) {
  const s = await siteCopy(site);
  try {
    return await body(s);
  } finally {
    s.close();
  }
}

// What the page's offer of a new build says, or '' while it offers none.
const offerShown = (g) => g.page.evaluate(() => {
  const line = document.getElementById('update');
  return line && line.checkVisibility() ? line.textContent : '';
});

// Windows where the offer has room beside the picture: above it, and
// (the picture the window's whole height) right of it.
const OFFER_WINDOWS = [[1000, 700], [1280, 720]];

// The offer's box and the picture's, in CSS px of the window.
const offerBoxes = (g) => g.page.evaluate(() => {
  const box = (id) => {
    const b = document.getElementById(id).getBoundingClientRect();
    return {left: b.left, top: b.top, right: b.right, bottom: b.bottom};
  };
  return {offer: box('update'), picture: box('canvas')};
});

// Whether the offer lies in a w x h window, clear of the picture, once the
// picture is fitted to the window (at a device pixel ratio of 1).
function offerClear({offer, picture}, w, h) {
  const fitted = picture.right - picture.left === SCREEN_W * Math.floor(Math.min(w / SCREEN_W,
                                                                                 h / SCREEN_H));
  const inside = offer.left >= 0 && offer.top >= 0 && offer.right <= w && offer.bottom <= h;
  const apart = offer.right <= picture.left || offer.left >= picture.right ||
                offer.bottom <= picture.top || offer.top >= picture.bottom;
  return fitted && inside && apart && offer.bottom > offer.top;
}

// The element that has the focus, by its tag and id.
const focused = (g) => g.page.evaluate(() => {
  const e = document.activeElement;
  return e ? e.tagName + '#' + e.id : 'none';
});

// Waits for the page to offer a new build, and finds it kept whole by then;
// the time since the visit began (`since`, by the clock of Date.now) goes
// into the report.
async function offered(g, run, build, since) {
  const said = await g.until('the page to offer build ' + build, () => offerShown(g),
                             PAGE_DEADLINE_MS);
  (run.report.offeredAfterMs = run.report.offeredAfterMs || []).push(Date.now() - since);
  const k = await keptBuilds(g);
  check(k.newest === build && k.builds.includes(build),
        'the page offered "' + said + '" with the builds kept ' + JSON.stringify(k) +
        ' (want ' + build + ' whole first)');
}

// The network of the page and its worker, to be set to SLOW_NETWORK or
// back to the machine's own (null): the page's throttling does not reach
// the worker's own requests.
async function network(g) {
  const worker = await g.browser.waitForTarget((t) => t.type() === 'service_worker' &&
                                                   t.url().startsWith(g.url));
  const cdp = await worker.createCDPSession();
  await cdp.send('Network.enable');
  return async (conditions) => {
    await g.page.emulateNetworkConditions(conditions);
    const c = conditions || {download: -1, upload: -1, latency: 0};
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, downloadThroughput: c.download, uploadThroughput: c.upload,
      latency: c.latency});
  };
}

// A returning player's visit, made by `go`: the page shows its progress
// within RETURNING_SHOWN_MS of the navigation, and build `kept`. Returns
// when the visit began.
async function returningVisit(g, run, kept, go) {
  const began = Date.now();
  await go();
  await g.menuShown();
  const t = await g.page.evaluate(() => ({progress: quorvel.progressShownMs,
                                          response: performance.getEntriesByType('navigation')[0]
                                            .responseStart}));
  (run.report.returningVisits = run.report.returningVisits || []).push(t);
  check(t.progress < RETURNING_SHOWN_MS,
        'a returning player saw the progress ' + t.progress.toFixed(0) + ' ms after the ' +
        'navigation began: ' + JSON.stringify(t));
  const shown = await shownBuild(g);
  check(shown.page === kept && shown.script === kept && shown.worker,
        'a returning player with build ' + kept + ' kept is shown ' + JSON.stringify(shown));
  return began;
}

export const cases = {
  // One visit, then the network gone: a reload shows the menu and plays,
  // and the licence notice, asked for once, is there still.
  async 'offline'(run) {
    await withSiteCopy(run.site, async (s) => {
      s.rebuild('A');
      const g = await Game.open(run, {url: s.url});
      try {
        await g.menuShown();
        await g.until('build A kept whole', async () => (await keptBuilds(g)).newest === 'A');
        if (g.engine === 'chromium') {
          // Installable, as chromium judges it: the manifest and its icons.
          const cdp = await g.page.createCDPSession();
          const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
          check(installabilityErrors.length === 0,
                'chromium finds the page not installable: ' + JSON.stringify(installabilityErrors));
          await cdp.detach();
        }
        // The licence notice, which a first visit does not load, kept once a
        // page the worker serves asks for it.
        const notice = () => g.page.evaluate(async () => {
          const r = await fetch('licences.html').catch((e) => ({status: String(e)}));
          return {status: r.status, length: r.text ? (await r.text()).length : 0};
        });
        await g.page.reload({waitUntil: 'load'});
        await g.menuShown();
        const online = await notice();
        s.down = true;
        await g.page.reload({waitUntil: 'load'});
        await g.menuShown();
        const shown = await shownBuild(g);
        check(shown.page === 'A' && shown.script === 'A' && shown.worker,
              'offline, the page shows ' + JSON.stringify(shown));
        const offline = await notice();
        check(online.status === 200 && offline.status === 200 && offline.length === online.length,
              'the licence notice, asked for online: ' + JSON.stringify(online) + '; offline: ' +
              JSON.stringify(offline));
        await g.hold('Enter', 'a game offline', async () => (await g.count(EXITING_MENU)) >= 1);
        const one = await g.court();
        await g.hold('ArrowUp', 'the left paddle above row ' + one.l + ' offline',
                     async () => { const t = await g.paddle('left'); return t >= 0 && t < one.l; });
      } finally {
        await g.close();
      }
    });
  },

  // Where there are no service workers (http:// on another host), the
  // page plays from the network as before.
  async 'no-worker'(run) {
    await withSiteCopy(run.site, async (s) => {
      const elsewhere = 'http://quorvel.test:' + s.server.address().port + '/';
      // Another name for 127.0.0.1: chromium's resolver rules, Firefox's
      // local domains.
      const g2 = await Game.open(run, {url: elsewhere,
          flags: ['--host-resolver-rules=MAP quorvel.test 127.0.0.1'],
          prefs: {'network.dns.localDomains': 'quorvel.test'}});
      try {
        await g2.menuShown();
        const none = await g2.page.evaluate(() => ({secure: window.isSecureContext,
                                                    workers: 'serviceWorker' in navigator}));
        check(!none.secure && !none.workers, 'at ' + elsewhere + ': ' + JSON.stringify(none));
        await g2.hold('Enter', 'a game without a worker',
                      async () => (await g2.count(EXITING_MENU)) >= 1);
        check(!g2.console.some((l) => /page error/.test(l)),
              'errors without a worker: ' + JSON.stringify(g2.console));
      } finally {
        await g2.close();
      }
    });
  },

  // During a new deploy a returning player is shown the kept build at once
  // (in chromium on a slow network), while the new one comes whole behind
  // it; the page then offers it, without taking a key or the focus from
  // the game, and agreeing shows it; the next visit shows it anyway. One
  // that cannot be fetched whole is never offered and leaves the kept one.
  async 'new-build'(run) {
    await withSiteCopy(run.site, async (s) => {
      // A first visit while the server cannot give build.json: the worker
      // is put in place with no build kept. The next visit is the
      // network's at once, while the worker waits for build.json.
      s.rebuild('A');
      s.failing = BUILD_LIST;
      const g = await Game.open(run, {url: s.url});
      try {
        await g.menuShown();
        await g.until('the worker in place', () => g.page.evaluate(async () => {
          const r = await navigator.serviceWorker.getRegistration();
          return !!(r && r.active && r.active.state === 'activated');
        }));
        s.failing = null;
        s.held = BUILD_LIST;
        s.served.length = 0;
        await g.page.reload({waitUntil: 'domcontentloaded'});
        await g.until('the page\'s progress', () => g.page.evaluate(
            () => window.quorvel && quorvel.progressShownMs !== undefined), PAGE_DEADLINE_MS);
        const t = await g.page.evaluate(() => ({
          progress: quorvel.progressShownMs,
          response: performance.getEntriesByType('navigation')[0].responseStart}));
        await g.until('the worker to ask for ' + BUILD_LIST, () => s.served.includes(BUILD_LIST));
        s.release();
        run.report.visitWithNothingKept = t;
        check(t.response < NETWORK_ANSWER_MS,
              'with no build kept, the page\'s first bytes came ' + t.response.toFixed(0) +
              ' ms after the navigation began (want at most ' + NETWORK_ANSWER_MS + ' ms)');
        await g.menuShown();
        const first = await shownBuild(g);
        check(first.page === 'A' && first.script === 'A' && first.worker,
              'with no build kept, the page shows ' + JSON.stringify(first));
        await g.until('build A kept whole', async () => (await keptBuilds(g)).newest === 'A',
                      PAGE_DEADLINE_MS);
        const throttle = g.engine === 'chromium' ? await network(g) : async () => {};
        await throttle(SLOW_NETWORK);
        // Build B deployed: the visit shows A at once, B is offered once
        // whole, in a game that goes on taking its keys.
        s.rebuild('B');
        const visitB = await returningVisit(g, run, 'A', () => g.page.reload());
        await g.hold('Enter', 'a game of build A', async () => (await g.count(EXITING_MENU)) >= 1);
        const focus = await focused(g);
        await offered(g, run, 'B', visitB);
        const after = await focused(g);
        check(after === focus, 'the offer of build B moved the focus from ' + focus + ' to ' + after);
        const one = await g.court();
        await g.hold('ArrowUp', 'the left paddle above row ' + one.l + ' with build B offered',
                     async () => { const t = await g.paddle('left'); return t >= 0 && t < one.l; });
        // Beside the picture, not over it, where the window has room.
        for (const [w, h] of OFFER_WINDOWS) {
          await g.page.setViewport({width: w, height: h});
          let seen = null;
          await g.until('the offer clear of the picture in a ' + w + 'x' + h + ' window',
                        async () => offerClear(seen = await offerBoxes(g), w, h))
            .catch((e) => check(false, e.message + '; the last boxes seen ' + JSON.stringify(seen)));
        }
        // The page goes on with its own build's files.
        const script = await g.page.evaluate(async () => (await fetch('page.js')).text());
        check(/quorvelMark = "A"/.test(script),
              'with build B kept, the page of build A is given page.js ending ' +
              JSON.stringify(script.slice(-60)));
        const faults = await axeViolations(g);
        check(faults.length === 0, 'with build B offered, axe-core finds ' +
              JSON.stringify(faults));
        // Agreed to: B, and nothing more to offer.
        await Promise.all([g.page.waitForNavigation(), g.page.click('#update button')]);
        await g.menuShown();
        let shown = await shownBuild(g);
        check(shown.page === 'B' && shown.script === 'B' && shown.worker,
              'after the offer was taken, the page shows ' + JSON.stringify(shown));
        await g.until('only build B kept', async () => {
          const k = await keptBuilds(g);
          return k.newest === 'B' && k.builds.length === 1 && k.builds[0] === 'B';
        });
        await throttle(null);
        // Build C, with one file the server cannot give: B, and no offer
        // once the worker has been refused the file.
        s.rebuild('C');
        s.failing = siteFiles(run.site).data.name;
        s.served.length = 0;
        await returningVisit(g, run, 'B', () => g.page.reload());
        await g.until('the worker to ask for ' + s.failing, () => s.served.includes(s.failing),
                      PAGE_DEADLINE_MS);
        await g.hold('Enter', 'a game of build B', async () => (await g.count(EXITING_MENU)) >= 1);
        const k = await keptBuilds(g);
        const offer = await offerShown(g);
        check(!offer && k.newest === 'B' && !k.builds.includes('C'),
              'with build C not to be had whole, the page offers "' + offer + '"; kept ' +
              JSON.stringify(k));
        // The network whole again: B at once, C offered, and shown on the
        // next visit without the offer taken.
        s.failing = null;
        const visitC = await returningVisit(g, run, 'B', () => g.page.reload());
        await offered(g, run, 'C', visitC);
        await g.page.reload({waitUntil: 'load'});
        await g.menuShown();
        shown = await shownBuild(g);
        check(shown.page === 'C' && shown.script === 'C',
              'the visit after build C was kept whole shows ' + JSON.stringify(shown));
        // And offline, C again.
        s.down = true;
        await g.page.reload({waitUntil: 'load'});
        await g.menuShown();
        shown = await shownBuild(g);
        check(shown.page === 'C' && shown.script === 'C',
              'offline after build C, the page shows ' + JSON.stringify(shown));
      } finally {
        await g.close();
      }
    });
  },
  // A deploy that changes the worker too, so that two workers of the page
  // work at once. The new one, installed beside an open page, offers it the
  // new build and leaves it its own. And a reload right after such a
  // deploy, then one without the network, shows one build whole, wherever
  // the network goes in the workers' work.
  async 'new-worker'(run) {
    await withSiteCopy(run.site, async (s) => {
      s.rebuild('A');
      const g = await Game.open(run, {url: s.url});
      try {
        await g.menuShown();
        await g.until('build A kept whole', async () => (await keptBuilds(g)).newest === 'A',
                      PAGE_DEADLINE_MS);
        // A page of build A that the worker serves.
        await g.page.reload({waitUntil: 'load'});
        await g.menuShown();
        const first = await shownBuild(g);
        check(first.page === 'A' && first.script === 'A' && first.worker,
              'a second visit with build A kept shows ' + JSON.stringify(first));
        s.rebuild('B', {worker: true, program: true});
        const asked = Date.now();
        await g.page.evaluate(async () =>
          (await navigator.serviceWorker.getRegistration()).update());
        await offered(g, run, 'B', asked);
        const script = await g.page.evaluate(async () => (await fetch('page.js')).text());
        check(/quorvelMark = "A"/.test(script),
              'with build B kept by a new worker, the page of build A is given page.js ' +
              'ending ' + JSON.stringify(script.slice(-60)));
        // The network gone once the reloaded page has been answered, once it
        // shows its menu, and once the new build is kept.
        const points = [
          ['the page answered', async () => {}],
          ['the menu shown', () => g.menuShown()],
          ['the new build kept', (mark) => g.until('build ' + mark + ' kept whole',
              async () => (await keptBuilds(g)).newest === mark, PAGE_DEADLINE_MS)],
        ];
        let before = 'B';
        for (const [i, [point, reached]] of points.entries()) {
          const mark = String.fromCharCode('C'.charCodeAt(0) + i);
          s.rebuild(mark, {worker: true, program: true});
          await g.page.reload({waitUntil: 'domcontentloaded'});
          await reached(mark);
          s.down = true;
          // Its own files come from the worker still: the reload cuts none short.
          await g.until('the page loaded', () => g.page.evaluate(
              () => document.readyState === 'complete'), PAGE_DEADLINE_MS);
          await g.page.reload({waitUntil: 'domcontentloaded'});
          const what = 'offline after build ' + mark + ' was deployed, the network gone at ' + point;
          await g.menuShown().catch(async (e) => check(false, what + ': ' + e.message +
              '; the page had ' + JSON.stringify(g.problems) + '; the builds kept ' +
              JSON.stringify(await keptBuilds(g).catch((f) => String(f)))));
          const shown = await shownBuild(g);
          const k = await keptBuilds(g);
          check(shown.page === shown.script && [before, mark].includes(shown.page) &&
                shown.worker && k.builds.includes(k.newest),
                what + ', the page shows ' + JSON.stringify(shown) + ' with the builds kept ' +
                JSON.stringify(k));
          // Requests of the page before cut short by the reload aside.
          const failed = g.problems.splice(0).filter((e) => !ABORTED.test(e));
          check(failed.length === 0, what + ', the page had ' + JSON.stringify(failed));
          before = k.newest;
          s.down = false;
        }
      } finally {
        await g.close();
      }
    });
  },
};
