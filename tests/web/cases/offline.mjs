// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Offline play (web/sw.js, put in place by web/offline.js): a visit, then
// the network gone; a page where there are no service workers; a new build
// replacing the kept one only whole.
import {cpSync, existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join} from 'node:path';
import {EXITING_MENU, Game, check, siteFiles} from '../harness.mjs';


// A server of its own for the offline cases, on a copy of the site that a
// case may change into a new build: `down` makes every request fail as
// with no network, `failing` names a file answered with 503.
async function siteCopy(site) {
  const dir = mkdtempSync(join(tmpdir(), 'quorvel-site-'));
  cpSync(site, dir, {recursive: true});
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.css': 'text/css', '.json': 'application/json', '.png': 'image/png',
                 '.webmanifest': 'application/manifest+json'};
  const s = {dir, down: false, failing: null, served: []};
  s.server = createServer((req, res) => {
    if (s.down) {
      req.socket.destroy();
      return;
    }
    let path = decodeURIComponent(new URL(req.url, 'http://x').pathname).slice(1);
    if (path === '')
      path = 'index.html';
    s.served.push(path);
    const file = join(dir, path);
    if (path === s.failing || !file.startsWith(dir) || !existsSync(file) ||
        !statSync(file).isFile()) {
      res.writeHead(path === s.failing ? 503 : 404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-store'});
    res.end(readFileSync(file));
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
  s.rebuild = (mark) => {
    const edit = (f, fn) => writeFileSync(join(dir, f), fn(readFileSync(join(dir, f), 'utf8')));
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

export const cases = {
  // One visit, then the network gone: a reload shows the menu and plays.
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
        s.down = true;
        await g.page.reload({waitUntil: 'load'});
        await g.menuShown();
        const shown = await shownBuild(g);
        check(shown.page === 'A' && shown.script === 'A' && shown.worker,
              'offline, the page shows ' + JSON.stringify(shown));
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

  // A new build replaces the kept one on the next visit with a network,
  // whole; one that cannot be fetched whole leaves the kept one whole.
  async 'new-build'(run) {
    await withSiteCopy(run.site, async (s) => {
      s.rebuild('A');
      const g = await Game.open(run, {url: s.url});
      try {
        await g.menuShown();
        await g.until('build A kept whole', async () => (await keptBuilds(g)).newest === 'A');
        s.rebuild('B');
        await g.page.reload({waitUntil: 'load'});
        await g.menuShown();
        let shown = await shownBuild(g);
        check(shown.page === 'B' && shown.script === 'B' && shown.worker,
              'the visit after build B came shows ' + JSON.stringify(shown));
        await g.until('only build B kept', async () => {
          const k = await keptBuilds(g);
          return k.newest === 'B' && k.builds.length === 1 && k.builds[0] === 'B';
        });
        // Build C, with one file the server cannot give: the visit shows B.
        s.rebuild('C');
        s.failing = siteFiles(run.site).data.name;
        await g.page.reload({waitUntil: 'load'});
        await g.menuShown();
        shown = await shownBuild(g);
        check(shown.page === 'B' && shown.script === 'B',
              'with build C not to be had whole, the page shows ' + JSON.stringify(shown));
        await g.hold('Enter', 'a game of build B', async () => (await g.count(EXITING_MENU)) >= 1);
        // The network back whole: C.
        s.failing = null;
        await g.page.reload({waitUntil: 'load'});
        await g.menuShown();
        shown = await shownBuild(g);
        check(shown.page === 'C' && shown.script === 'C',
              'with build C whole, the page shows ' + JSON.stringify(shown));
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
};
