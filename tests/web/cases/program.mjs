// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The program's life in the page: its clock standing still while the page
// is away, the quit entry and the end page, a missing asset, and what the
// page says when it cannot start.
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {EXITING, EXITING_MENU, Failure, Game, MIXER_LINE, NO_PNG, PAGE_DEADLINE_MS, SHOWING,
        SHUT_DOWN, START_FAILED, check, siteFiles, startOnePlayerGame,
        withGame} from '../harness.mjs';
import {ballAt, menuStrip, region} from '../pixels.mjs';

// Put in the page before it loads: a browser without WebAssembly.
function withoutWebAssembly() {
  delete window.WebAssembly;
}

export const cases = {
  // While the page is hidden, and while another window has the focus, the
  // program's clock stands still: no time passes in the game, so the ball
  // does not move and no point is lost; back, the clock and the game run on
  // from where they were: the clock does not jump by the time away, the
  // first frame moves the ball one frame's step and the score is as it was.
  async 'away'(run) {
    await withGame(run, async (g) => {
      await startOnePlayerGame(g);
      await g.until('the ball in play', async () => ballAt(await g.pixels()) !== null);
      const clock = () => g.page.evaluate(() => ({wall: performance.now(),
                                                   shown: quorvel.shownMs()}));
      const ways = {
        hidden: (away) => g.page.evaluate((hide) => {
          Object.defineProperty(document, 'hidden', {configurable: true, get: () => hide});
          Object.defineProperty(document, 'visibilityState',
                                {configurable: true, get: () => (hide ? 'hidden' : 'visible')});
          document.dispatchEvent(new Event('visibilitychange'));
        }, away),
        'without the focus': (away) => g.page.evaluate((gone) => {
          window.dispatchEvent(new FocusEvent(gone ? 'blur' : 'focus'));
        }, away),
      };
      const AWAY_MS = 3000;
      // A frame's step of the ball is 14 pixels a 60 ms on each axis; the
      // picture the test reads first may be a few frames on.
      const FIRST_STEP_MOST = 60;
      // Where the ball goes away: in the court's middle, clear of the
      // scores and of both goal lines by more than a step.
      const middle = (b) => b && b.x > 100 && b.x < 220 && b.y > 50 && b.y < 200;
      const scores = (p) => region(p, 96, 0, 128, 24);
      for (const [way, set] of Object.entries(ways)) {
        await g.until('the ball in the middle of the court', async () =>
          middle(ballAt(await g.pixels())));
        const a = await clock();
        await set(true);
        await g.frames(2).catch(() => {});
        const ball = ballAt(await g.pixels());
        const b = await g.until('the page ' + way + ' for ' + AWAY_MS + ' ms', async () => {
          const c = await clock();
          return c.wall - a.wall >= AWAY_MS ? c : null;
        });
        const stillPixels = await g.pixels();
        const still = ballAt(stillPixels);
        check(b.shown - a.shown < 150,
              way + ', the clock ran ' + (b.shown - a.shown).toFixed(0) + ' ms of ' +
              (b.wall - a.wall).toFixed(0) + ' ms');
        check(JSON.stringify(ball) === JSON.stringify(still),
              way + ', the ball moved from ' + JSON.stringify(ball) + ' to ' + JSON.stringify(still));
        await set(false);
        const f = await g.flips();
        await g.until('a frame again', async () => (await g.flips()) > f);
        const back = await g.pixels();
        const next = ballAt(back);
        check(next && Math.abs(next.x - still.x) <= FIRST_STEP_MOST &&
              Math.abs(next.y - still.y) <= FIRST_STEP_MOST,
              'back from ' + way + ', the first frame moved the ball from ' +
              JSON.stringify(still) + ' to ' + JSON.stringify(next));
        check(scores(back) === scores(stillPixels),
              'back from ' + way + ', the scores changed in the first frame');
        await g.until('frames again', async () => (await g.flips()) > f + 10);
        const c = await clock();
        check(c.shown - b.shown > 0.5 * (c.wall - b.wall) &&
              c.shown - b.shown <= c.wall - b.wall + 100,
              'back from ' + way + ', the clock ran ' + (c.shown - b.shown).toFixed(0) + ' ms of ' +
              (c.wall - b.wall).toFixed(0));
        check((await g.count(SHOWING)) === 1, way + ': the game ended');
      }
    });
  },

  // The quit entry: status 0, the desktop's lines, nothing thrown into the
  // page; the page says the game has ended and offers another, which Tab
  // and Return reach.
  async 'quit'(run) {
    await withGame(run, async (g) => {
      await g.menuShown();
      const strip = (p) => menuStrip(p, 2);
      const start = await g.pixels();
      await g.hold('ArrowUp', 'the highlight on the quit entry',
                   async () => strip(await g.pixels()) !== strip(start));
      await g.hold('Enter', 'the program to end', async () => (await g.exitStatus()) !== undefined);
      check((await g.exitStatus()) === 0, 'exit status ' + (await g.exitStatus()));
      const lines = await g.lines();
      check(JSON.stringify(lines) ===
            JSON.stringify([MIXER_LINE, SHOWING, EXITING_MENU, SHUT_DOWN, EXITING]),
            'the lines: ' + JSON.stringify(lines));
      const page = await g.page.evaluate(() => ({
        text: document.getElementById('message').innerText,
        canvas: !document.getElementById('canvas').hidden}));
      check(page.text.includes('The game has ended.') && page.text.includes('Play again') &&
            !page.canvas, 'the page after quitting: ' + JSON.stringify(page));
      // Give the page a moment's chance to report an ExitStatus thrown late.
      await new Promise((r) => setTimeout(r, 300));
      g.clean();
      await g.press('Tab');
      const focused = await g.page.evaluate(() => document.activeElement.textContent);
      check(focused === 'Play again', 'Tab on the end page focused "' + focused + '"');
      // Return reaches the button, and the browser does not keep it from
      // it. Firefox's WebDriver keys do not activate a button (measured
      // here: they reach it, and no click follows), so there the button is
      // clicked.
      await g.page.evaluate(() => {
        window.quorvelBeforeAgain = true;
        window.addEventListener('keydown', (e) => {
          window.quorvelEnter = {target: e.target.textContent, kept: e.defaultPrevented};
        });
      });
      await g.press('Enter');
      if (g.engine === 'firefox') {
        const enter = await g.page.evaluate(() => window.quorvelEnter);
        check(enter && enter.target === 'Play again' && !enter.kept,
              'Return on the end page: ' + JSON.stringify(enter));
        await g.page.click('#message button');
      }
      await g.until('a new page after "Play again"', () => g.page.evaluate(
          () => !window.quorvelBeforeAgain).catch(() => false));
      await g.menuShown();
    });
  },

  // A file missing from the data: the desktop's lines and status, and the
  // page shows the program's lines.
  async 'missing-asset'(run) {
    const rows = [
      {without: ['img/menu.png'], lines: [MIXER_LINE, SHOWING, NO_PNG, SHUT_DOWN], status: 1},
      {without: ['snd/menu-opt.wav'],
       lines: [MIXER_LINE, SHOWING, 'Unable to load a necessary sound file.', SHUT_DOWN], status: 1},
      // The page's font is its glyphs (img/hyperfont-15.glyphs), which it
      // misses as the desktop misses img/hyperfont.ttf. SDL2 from 2.30 on
      // (Debian 13) adds the system's reason to the line, as the SDL2-based
      // desktop build prints it there.
      {without: ['img/hyperfont-15.glyphs'],
       lines: [MIXER_LINE, /^Error loading font\. Couldn't open img\/hyperfont\.ttf(: No such file or directory)?$/,
               START_FAILED],
       status: 1},
      {without: ['img/game.png'], play: true,
       lines: [MIXER_LINE, SHOWING, EXITING_MENU, NO_PNG, 'Error loading images. Aborting.'],
       status: 1},
    ];
    for (const row of rows) {
      await withGame(run, {without: row.without}, async (g) => {
        if (row.play) {
          await g.menuShown();
          await g.hold('Enter', 'the program to end', async () => (await g.exitStatus()) !== undefined);
        }
        await g.until('the program to end without ' + row.without,
                      async () => (await g.exitStatus()) !== undefined, PAGE_DEADLINE_MS);
        const lines = await g.lines();
        const status = await g.exitStatus();
        const alike = lines.length === row.lines.length && row.lines.every(
            (want, i) => (want instanceof RegExp ? want.test(lines[i]) : want === lines[i]));
        check(status === row.status && alike,
              'without ' + row.without + ': status ' + status + ', lines ' + JSON.stringify(lines) +
              '; want status ' + row.status + ', lines ' +
              JSON.stringify(row.lines.map((l) => String(l))));
        // The page shows what the program said.
        const shown = await g.page.$eval('#message', (m) => m.innerText);
        check(shown.includes('status ' + row.status) && shown.includes(lines[lines.length - 1]),
              'without ' + row.without + ', the page says ' + JSON.stringify(shown));
      });
    }
  },

  // The program's files served as other types than they are (a server that
  // does not know .wasm or .data): the page reads their bytes whatever the
  // type, and plays.
  async 'other-types'(run) {
    const files = siteFiles(run.site);
    run.server.spoil = new Map([[files.wasm.name, {type: 'text/plain'}],
                                [files.data.name, {type: 'text/html'}]]);
    try {
      await withGame(run, async (g) => {
        await startOnePlayerGame(g);
        check((await g.count(EXITING_MENU)) === 1, 'no game with the files of other types');
      });
    } finally {
      run.server.spoil = new Map();
    }
  },

  // What the page says when it cannot start, instead of a black page or a
  // page that waits for ever: a file missing, cut short or cut off.
  async 'messages'(run) {
    const files = siteFiles(run.site);
    const rows = [
      // The page's preloads of its files fail from a file, as they must.
      {what: 'opened from a file', url: pathToFileURL(join(run.site, 'index.html')).href,
       says: ['cannot run from a file', './tools/web', 'any web server'], allowFailing: /^file:/},
      {what: 'a missing file', missing: files.data.name, allowFailing: new RegExp(files.data.name),
       says: ['Could not load ' + files.data.name, '404']},
      {what: 'no WebAssembly', before: [withoutWebAssembly], says: ['no WebAssembly']},
      // Served shorter than it is, as a server with a stale or damaged copy
      // may; and cut off halfway, the connection closed.
      ...['data', 'wasm'].flatMap((kind) => [
        {what: 'a .' + kind + ' cut short', spoil: [files[kind].name, {short: true}],
         says: ['Could not load ' + files[kind].name, 'cut short']},
        {what: 'a .' + kind + ' cut off', spoil: [files[kind].name, {drop: true}],
         allowFailing: new RegExp(files[kind].name),
         says: ['Could not load ' + files[kind].name, 'the network failed']},
      ]),
      // Firefox's WebDriver BiDi cannot turn JavaScript off.
      {what: 'JavaScript off', noScript: true, says: ['JavaScript', 'turned off'],
       engines: ['chromium']},
    ];
    for (const row of rows.filter((r) => !r.engines || r.engines.includes(run.engine))) {
      run.server.without = new Set(row.missing ? [row.missing] : []);
      run.server.spoil = new Map(row.spoil ? [row.spoil] : []);
      const g = await Game.open(run, {url: row.url, before: row.before, noLoad: true,
                                         allowFailing: row.allowFailing});
      try {
        if (row.noScript) {
          await g.page.setJavaScriptEnabled(false);
        }
        await g.page.goto(g.url, {waitUntil: 'load'});
        let text = '';
        await g.until('the page to say it ' + row.what, async () => {
          text = await g.page.$eval('#message', (m) => (m.hidden ? '' : m.innerText));
          return row.says.every((s) => text.includes(s));
        }).catch((e) => { throw new Failure(row.what + ': the page says ' + JSON.stringify(text) +
                                            ', not ' + JSON.stringify(row.says) + ' (' + e.message + ')'); });
        if (!row.noScript)
          g.clean();
      } finally {
        run.server.without = new Set();
        run.server.spoil = new Map();
        await g.close();
      }
    }
  },
};
