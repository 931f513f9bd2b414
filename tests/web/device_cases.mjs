// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The browser cases of the page's own controls (web/touch.js,
// web/gamepad.js, web/fullscreen.js) and of offline play (web/sw.js): the
// game played with touch alone on emulated phones and a tablet, with
// stand-in gamepads, in full screen, and again with the network gone and
// after a new build. browser_test.mjs runs them with its harness (Game and
// the picture readers), which it hands in.
import {cpSync, existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join} from 'node:path';
import {gzipSync} from 'node:zlib';

// SDL2 scancodes of the game's keys, as the page's controls hold them.
const KEY = {Return: 40, Escape: 41, Tab: 43, Space: 44, Down: 81, Up: 82, LeftAlt: 226};

// The emulated devices, and the whole device pixels per game pixel the
// picture must reach on each beside the controls (393 x 851 at 3 device
// pixels per CSS pixel: 3 in portrait, 4 in landscape).
const DEVICES = [
  {name: 'Pixel 5', scale: 3},
  {name: 'Pixel 5 landscape', scale: 4},
  {name: 'iPad Mini', scale: 4},
  {name: 'iPad Mini landscape', scale: 5},
];

// The controls each screen shows, by their names.
const MENU_CONTROLS = ['Up', 'Down', 'Select', 'Ball style'];
const GAME1_CONTROLS = ['Left paddle up', 'Left paddle down', 'Back'];
const GAME2_CONTROLS = [...GAME1_CONTROLS, 'Right paddle up', 'Right paddle down'];

// The standard mapping's buttons and the left stick's vertical axis.
const PAD = {A: 0, B: 1, X: 2, Y: 3, BACK: 8, START: 9, UP: 12, DOWN: 13};
const STICK_Y = 1;

// How many times each delay is measured; the middle one is reported.
const DELAY_TIMES = 5;
// The most the page's controls may add to the page, gzipped.
const ADDED_GZIP_MAX = 20 * 1024;
// The files they add (the icons are the generator's, counted apart).
const ADDED_FILES = ['touch.css', 'held.js', 'touch.js', 'gamepad.js', 'fullscreen.js', 'help.js',
                     'offline.js', 'sw.js', 'manifest.webmanifest'];

// Put in the page before it loads: navigator.getGamepads gives the pads
// the test sets in window.quorvelPads, and counts its calls.
function standInPads() {
  window.quorvelPads = [];
  window.quorvelPadReads = 0;
  Object.defineProperty(navigator, 'getGamepads', {configurable: true, value: () => {
    ++window.quorvelPadReads;
    const all = [null, null, null, null];
    for (const p of window.quorvelPads)
      all[p.index] = p;
    return all;
  }});
}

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

export function deviceCases(h) {
  const {Game, Failure, check, paddleTop, region, MENU_ENTRY, SHOWING, EXITING_MENU} = h;

  // The page's controls as they are laid out now: each shown control by
  // its name, with its box.
  const controls = (g) => g.page.evaluate(() => {
    const out = {};
    for (const b of document.querySelectorAll('button[aria-label]'))
      if (b.offsetParent !== null) {
        const r = b.getBoundingClientRect();
        out[b.getAttribute('aria-label')] = {x: r.x, y: r.y, w: r.width, h: r.height};
      }
    return out;
  });

  const screenName = (g) => g.page.evaluate(() => document.body.dataset.screen);

  async function shownAre(g, want, where) {
    const have = Object.keys(await controls(g)).filter((n) => n !== 'Full screen');
    check(JSON.stringify([...have].sort()) === JSON.stringify([...want].sort()),
          where + ': the controls shown are ' + JSON.stringify(have) + ', not ' +
          JSON.stringify(want));
  }

  // Touches the control called name and holds it until cond holds.
  async function touchHold(g, name, what, cond) {
    const b = (await controls(g))[name];
    check(b, 'no control "' + name + '" shows (screen ' + (await screenName(g)) + ')');
    const t = await g.page.touchscreen.touchStart(b.x + b.w / 2, b.y + b.h / 2);
    try {
      return await g.until(what + ' while "' + name + '" is touched', cond);
    } finally {
      await t.end();
    }
  }

  // A tap as short as the browser makes one: the program still sees it.
  async function tap(g, name) {
    const b = (await controls(g))[name];
    check(b, 'no control "' + name + '" shows (screen ' + (await screenName(g)) + ')');
    await g.page.touchscreen.tap(b.x + b.w / 2, b.y + b.h / 2);
  }

  // Whether the menu's highlight is on an entry: each entry's strip against
  // the first menu frame's, where the first entry is lit and the others not.
  const strip = (p, e) => region(p, MENU_ENTRY[e][0], MENU_ENTRY[e][1], 150, 16);
  async function highlightOn(g, entry) {
    if (!g.firstMenu)
      g.firstMenu = await g.pixels();
    const p = await g.pixels();
    return [0, 1, 2].every((e) => (strip(p, e) === strip(g.firstMenu, e)) ===
                                  (e === entry ? entry === 0 : e !== 0));
  }

  const leftTop = async (g) => paddleTop(await g.pixels(), 'left');
  const rightTop = async (g) => paddleTop(await g.pixels(), 'right');
  async function court(g) {
    return g.until('both paddles on the court', async () => {
      const p = await g.pixels();
      const l = paddleTop(p, 'left'), r = paddleTop(p, 'right');
      return l >= 0 && r >= 0 ? {l, r} : null;
    });
  }

  // The picture's box, its scale in device pixels per game pixel, and
  // whether any shown control covers it or leaves the window.
  async function layout(g) {
    return g.page.evaluate(() => {
      const c = document.getElementById('canvas').getBoundingClientRect();
      const dpr = window.devicePixelRatio;
      const bad = [];
      for (const b of document.querySelectorAll('#controls button, #fullscreen'))
        if (b.offsetParent !== null) {
          const r = b.getBoundingClientRect();
          const over = r.x < c.right && r.right > c.x && r.y < c.bottom && r.bottom > c.y;
          const out = r.x < 0 || r.y < 0 || r.right > innerWidth || r.bottom > innerHeight;
          const top = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
          const hidden = !out && top !== b && !b.contains(top);
          if (over || out || hidden)
            bad.push(b.getAttribute('aria-label') + (over ? ' covers the picture' : out ?
                     ' is outside' : ' is under ' + (top ? top.id || top.className : 'nothing')));
        }
      const help = document.getElementById('tap-help');
      // CSS lengths come in 64ths of a pixel: 1280 device pixels at a
      // ratio of 3 are 426.65625 CSS pixels.
      const whole = (v) => Math.round(v * 100) / 100;
      return {scale: whole(c.width * dpr / 320), scaleY: whole(c.height * dpr / 240), dpr,
              window: [innerWidth, innerHeight], canvas: [c.x, c.y, c.width, c.height], bad,
              touch: document.body.classList.contains('touch'),
              tapHelp: help && help.offsetParent !== null ? help.textContent : '',
              notice: document.getElementById('notice').textContent};
    });
  }

  // Firefox's emulation gives the device no touch points: the page takes it
  // for one with touch from its first touch on, here on an empty corner.
  async function touchReady(g, where) {
    if (g.engine !== 'firefox')
      return;
    check(!(await layout(g)).touch, where + ': touch controls before any touch in Firefox');
    await g.page.touchscreen.tap(2, 2);
    await g.until('the controls after the first touch', async () => (await layout(g)).touch);
    // The page fits the picture to the room the controls leave by the next
    // frame.
    await g.page.evaluate(() => new Promise((r) => requestAnimationFrame(() =>
      requestAnimationFrame(r))));
  }

  // The menu takes a move again only after a pass without one: a tap as
  // short as the test's waits for two frames after the move it made.
  async function moved(g, what, entry) {
    await g.until(what, () => highlightOn(g, entry));
    await g.frames(2);
  }

  // One device, touch alone: the menu, a game for one moved by the
  // controls, Back, a game for two with both paddles held at once, quit.
  async function playByTouch(server, device, report) {
    const g = await Game.open(server, {device: device.name});
    const where = device.name;
    try {
      await g.menuShown();
      g.firstMenu = await g.pixels();
      await g.until('the menu screen', async () => (await screenName(g)) === 'menu');
      await touchReady(g, where);
      await shownAre(g, MENU_CONTROLS, where + ', the menu');
      const l = await layout(g);
      check(l.touch, where + ': the page did not take the device for one with touch');
      check(l.bad.length === 0, where + ': ' + l.bad.join(', ') + '; the picture at ' +
            JSON.stringify(l.canvas));
      report.scale = {...report.scale, [where]: l.scale};
      check(l.scale === device.scale && l.scaleY === device.scale,
            where + ': the picture at ' + l.scale + ' x ' + l.scaleY + ' device pixels a game ' +
            'pixel (want ' + device.scale + '); ' + JSON.stringify(l));
      check(/Up and Down/.test(l.tapHelp) && /Select/.test(l.tapHelp),
            where + ': the menu says what to tap: "' + l.tapHelp + '"');
      check(/tap/.test(l.notice), where + ': the sound notice: "' + l.notice + '"');

      // Ball style holds Tab while touched.
      await touchHold(g, 'Ball style', 'Tab held', () => g.page.evaluate(
          (tab) => quorvel.held().includes(tab), KEY.Tab));

      await tap(g, 'Down');
      await moved(g, 'the highlight on the second entry', 1);
      await tap(g, 'Up');
      await moved(g, 'the highlight on the first entry', 0);
      await tap(g, 'Select');
      await g.until('a game for one', async () => (await screenName(g)) === 'game1');
      check((await g.count(EXITING_MENU)) === 1, where + ': the menu did not end once');
      await shownAre(g, GAME1_CONTROLS, where + ', a game for one');
      check((await layout(g)).bad.length === 0, where + ', a game: ' + (await layout(g)).bad);
      const one = await court(g);
      await touchHold(g, 'Left paddle up', 'the left paddle above row ' + one.l,
                      async () => { const t = await leftTop(g); return t >= 0 && t < one.l; });
      const up = await leftTop(g);
      await touchHold(g, 'Left paddle down', 'the left paddle below row ' + up,
                      async () => (await leftTop(g)) > up);
      await tap(g, 'Back');
      await g.menuShown(2);
      await g.until('the menu screen again', async () => (await screenName(g)) === 'menu');

      await tap(g, 'Down');
      await moved(g, 'the highlight on the two-player entry', 1);
      await tap(g, 'Select');
      await g.until('a game for two', async () => (await screenName(g)) === 'game2');
      await shownAre(g, GAME2_CONTROLS, where + ', a game for two');
      check((await layout(g)).bad.length === 0, where + ', a game for two: ' +
            (await layout(g)).bad);
      const two = await court(g);
      // Two fingers at once: the left paddle up, the right one down.
      const c = await controls(g);
      const at = (n) => [c[n].x + c[n].w / 2, c[n].y + c[n].h / 2];
      const first = await g.page.touchscreen.touchStart(...at('Left paddle up'));
      const second = await g.page.touchscreen.touchStart(...at('Right paddle down'));
      try {
        await g.until('the left paddle above row ' + two.l + ' and the right below row ' +
                      two.r + ' with both held', async () => {
          const p = await g.pixels();
          const lt = paddleTop(p, 'left'), rt = paddleTop(p, 'right');
          return lt >= 0 && lt < two.l && rt > two.r;
        });
      } finally {
        await second.end();
        await first.end();
      }
      await tap(g, 'Back');
      await g.menuShown(3);

      // Up from the first entry is the last: quit.
      await tap(g, 'Up');
      await moved(g, 'the highlight on the quit entry', 2);
      await tap(g, 'Select');
      await g.until('the program to end', async () => (await g.exitStatus()) !== undefined);
      check((await g.exitStatus()) === 0, where + ': exit status ' + (await g.exitStatus()));
      await g.until('the end screen', async () => (await screenName(g)) === 'ended');
      await shownAre(g, [], where + ', after the end');
    } finally {
      await g.close();
    }
  }

  // A stand-in pad's state, put in the page: the buttons held and the axes.
  const setPad = (g, index, state) => g.page.evaluate((i, st) => {
    const pads = window.quorvelPads.filter((p) => p.index !== i);
    if (st)
      pads.push({index: i, id: 'stand-in pad ' + i, connected: true, mapping: 'standard',
                 timestamp: performance.now(), axes: st.axes || [0, 0, 0, 0],
                 buttons: Array.from({length: 17}, (_, b) => ({
                   pressed: (st.buttons || []).includes(b), touched: false,
                   value: (st.buttons || []).includes(b) ? 1 : 0}))});
    window.quorvelPads = pads;
  }, index, state || null);

  async function padHold(g, index, state, what, cond) {
    await setPad(g, index, state);
    try {
      return await g.until(what + ' while pad ' + index + ' holds ' + JSON.stringify(state), cond);
    } finally {
      await setPad(g, index, {});
    }
  }

  // A short press of a pad's button: held until the program has read the
  // pads, then let go.
  async function padPress(g, index, button) {
    const reads = await g.page.evaluate(() => window.quorvelPadReads);
    await padHold(g, index, {buttons: [button]}, 'the pads read',
                  async () => (await g.page.evaluate(() => window.quorvelPadReads)) > reads + 1);
  }

  return {
    async 'touch-phone'(server, report) {
      await playByTouch(server, DEVICES[0], report);
    },
    async 'touch-phone-landscape'(server, report) {
      await playByTouch(server, DEVICES[1], report);
    },
    async 'touch-tablet'(server, report) {
      await playByTouch(server, DEVICES[2], report);
      // The tablet turned: the layout and the scale follow.
      const g = await Game.open(server, {device: DEVICES[3].name});
      try {
        await g.menuShown();
        await touchReady(g, DEVICES[3].name);
        const l = await layout(g);
        report.scale = {...report.scale, [DEVICES[3].name]: l.scale};
        check(l.bad.length === 0 && l.scale === DEVICES[3].scale,
              DEVICES[3].name + ': ' + JSON.stringify(l) + ' (want the scale ' +
              DEVICES[3].scale + ')');
      } finally {
        await g.close();
      }
    },

    // Stand-in gamepads: the menu, the paddle, Escape, two pads, a pad
    // unplugged in a game; the keyboard beside them.
    async 'gamepad'(server) {
      const g = await Game.open(server, {before: standInPads});
      try {
        await g.menuShown();
        g.firstMenu = await g.pixels();
        await setPad(g, 0, {});
        await g.until('the page reading the pads', () => g.page.evaluate(
            () => window.quorvelPadReads > 2));
        // The D-pad and the stick move the highlight.
        await padPress(g, 0, PAD.DOWN);
        await moved(g, 'the highlight on the second entry', 1);
        await g.frames(2);
        await padHold(g, 0, {axes: [0, -1, 0, 0]}, 'the highlight on the first entry',
                      () => highlightOn(g, 0));
        await padPress(g, 0, PAD.A);
        await g.until('a game for one', async () => (await screenName(g)) === 'game1');
        const one = await court(g);
        await padHold(g, 0, {axes: [0, -0.9, 0, 0]}, 'the left paddle above row ' + one.l,
                      async () => { const t = await leftTop(g); return t >= 0 && t < one.l; });
        const up = await leftTop(g);
        await padHold(g, 0, {buttons: [PAD.DOWN]}, 'the left paddle below row ' + up,
                      async () => (await leftTop(g)) > up);
        await padPress(g, 0, PAD.B);
        await g.menuShown(2);

        // Two pads: the second steers the right paddle in a game for two.
        await setPad(g, 1, {});
        await padPress(g, 1, PAD.DOWN);
        await moved(g, 'the highlight on the two-player entry', 1);
        await padPress(g, 0, PAD.START);
        await g.until('a game for two', async () => (await screenName(g)) === 'game2');
        const two = await court(g);
        await setPad(g, 0, {buttons: [PAD.UP]});
        await padHold(g, 1, {axes: [0, 1, 0, 0]}, 'the left paddle above row ' + two.l +
                      ' and the right below row ' + two.r, async () => {
          const p = await g.pixels();
          const lt = paddleTop(p, 'left'), rt = paddleTop(p, 'right');
          return lt >= 0 && lt < two.l && rt > two.r;
        });
        await setPad(g, 0, {});
        // The first pad unplugged mid-game: the game goes on, the second pad
        // keeps the right paddle, and the keyboard still has the left.
        await setPad(g, 0, null);
        const r0 = await rightTop(g);
        await padHold(g, 1, {buttons: [PAD.UP]}, 'the right paddle above row ' + r0,
                      async () => { const t = await rightTop(g); return t >= 0 && t < r0; });
        const l0 = await leftTop(g);
        await g.hold('ArrowDown', 'the left paddle below row ' + l0,
                     async () => (await leftTop(g)) > l0);
        // Plugged in again, it is the left paddle's again.
        await setPad(g, 0, {});
        const l1 = await leftTop(g);
        await padHold(g, 0, {buttons: [PAD.UP]}, 'the left paddle above row ' + l1,
                      async () => { const t = await leftTop(g); return t >= 0 && t < l1; });
        check((await screenName(g)) === 'game2' && (await g.count(SHOWING)) === 2,
              'the game did not go on through the pads coming and going: screen ' +
              (await screenName(g)) + ', lines ' + JSON.stringify(await g.lines()));
        await padPress(g, 1, PAD.BACK);
        await g.menuShown(3);
        // X cycles the ball style: it holds Tab.
        await padHold(g, 0, {buttons: [PAD.X]}, 'Tab held', () => g.page.evaluate(
            (tab) => quorvel.held().includes(tab), KEY.Tab));
      } finally {
        await g.close();
      }
    },

    // The full-screen button: the page on the whole screen, the picture
    // scaled by a whole number; leaving it gives the page back as it was.
    async 'fullscreen'(server) {
      const g = await Game.open(server);
      try {
        await g.menuShown();
        const look = () => g.page.evaluate(() => {
          const c = document.getElementById('canvas');
          const r = c.getBoundingClientRect();
          return {full: document.fullscreenElement !== null, w: r.width, h: r.height,
                  win: [innerWidth, innerHeight], screen: [screen.width, screen.height],
                  rendering: getComputedStyle(c).imageRendering,
                  footer: getComputedStyle(document.getElementById('footer')).display};
        });
        const before = await look();
        // The key help says beforehand how Escape works in full screen.
        const help = await g.page.evaluate(() => {
          const k = document.getElementById('keys');
          return k ? k.textContent : '';
        });
        check(/In full screen: (hold Esc to leave|Esc leaves it first)/.test(help),
              'the key help does not say how Escape works in full screen: "' + help + '"');
        const button = await g.page.$('button[aria-label="Full screen"]');
        check(button, 'no "Full screen" button');
        await button.click();
        const full = await g.until('full screen', async () => {
          const s = await look();
          return s.full && s.win[0] === s.screen[0] ? s : null;
        });
        const scale = Math.floor(Math.min(full.win[0] / 320, full.win[1] / 240));
        check(full.w === 320 * scale && full.h === 240 * scale && full.rendering === 'pixelated',
              'in full screen the picture is ' + full.w + ' x ' + full.h + ' on a ' +
              full.win.join(' x ') + ' screen (want ' + scale + ' times)');
        let note = '';
        await g.until('the page saying how Escape works in full screen', async () => {
          note = await g.page.evaluate(() => {
            const n = document.getElementById('fullscreen-note');
            return n && !n.hidden ? n.textContent : '';
          });
          return /Esc/.test(note);
        }).catch((e) => { throw new Failure(e.message + '; the note: "' + note + '"'); });
        await g.page.evaluate(() => document.exitFullscreen());
        await g.until('the page as it was', async () => {
          const s = await look();
          return !s.full && s.w === before.w && s.h === before.h && s.footer === before.footer;
        });
      } finally {
        await g.close();
      }
    },

    // One visit, then the network gone: a reload shows the menu and plays.
    async 'offline'(server, report, site) {
      const s = await siteCopy(site);
      try {
        s.rebuild('A');
        const g = await Game.open(server, {url: s.url});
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
          const one = await court(g);
          await g.hold('ArrowUp', 'the left paddle above row ' + one.l + ' offline',
                       async () => { const t = await leftTop(g); return t >= 0 && t < one.l; });
        } finally {
          await g.close();
        }
      } finally {
        s.close();
      }
    },

    // Where there are no service workers (http:// on another host), the
    // page plays from the network as before.
    async 'no-worker'(server, report, site) {
      const s = await siteCopy(site);
      try {
        const elsewhere = 'http://quorvel.test:' + s.server.address().port + '/';
        // Another name for 127.0.0.1: chromium's resolver rules, Firefox's
        // local domains.
        const g2 = await Game.open(server, {url: elsewhere,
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
      } finally {
        s.close();
      }
    },

    // A new build replaces the kept one on the next visit with a network,
    // whole; one that cannot be fetched whole leaves the kept one whole.
    async 'new-build'(server, report, site) {
      const s = await siteCopy(site);
      try {
        s.rebuild('A');
        const g = await Game.open(server, {url: s.url});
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
          s.failing = h.siteFiles(site).data.name;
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
      } finally {
        s.close();
      }
    },

    // From the control's touch, and from the key's press, to the first frame
    // where the paddle has moved; with the sizes the controls add.
    async 'touch-delay'(server, report, site) {
      const g = await Game.open(server, {device: DEVICES[0].name});
      try {
        await g.menuShown();
        await tap(g, 'Select');
        await g.until('a game for one', async () => (await screenName(g)) === 'game1');
        await court(g);
        // Watches in the page: from the first pointer or key down to the
        // first frame with the left paddle elsewhere.
        const watch = () => g.page.evaluate(() => {
          const top = () => {
            const c = document.getElementById('canvas');
            const d = c.getContext('2d').getImageData(2, 0, 9, c.height).data;
            for (let y = 0; y < c.height; ++y)
              for (let x = 0; x < 9; ++x) {
                const i = (y * 9 + x) * 4;
                if (d[i] > 180 && d[i + 2] < 90)
                  return y;
              }
            return -1;
          };
          const from = top();
          let t0 = null, f0 = 0;
          const start = () => {
            if (t0 === null) {
              t0 = performance.now();
              f0 = quorvel.flips;
            }
          };
          window.addEventListener('pointerdown', start, {capture: true, once: true});
          window.addEventListener('keydown', start, {capture: true, once: true});
          window.quorvelMoved = new Promise((done) => {
            const look = () => {
              if (t0 !== null && top() !== from)
                done({ms: performance.now() - t0, frames: quorvel.flips - f0});
              else
                requestAnimationFrame(look);
            };
            look();
          });
        });
        const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
        const touch = [], key = [];
        for (let i = 0; i < DELAY_TIMES; ++i) {
          await watch();
          const b = (await controls(g))['Left paddle up'];
          const t = await g.page.touchscreen.touchStart(b.x + b.w / 2, b.y + b.h / 2);
          touch.push(await g.page.evaluate(() => window.quorvelMoved));
          await t.end();
          await g.frames(2);
          await watch();
          await g.page.keyboard.down('ArrowDown');
          key.push(await g.page.evaluate(() => window.quorvelMoved));
          await g.page.keyboard.up('ArrowDown');
          await g.frames(2);
        }
        const sum = (xs) => ({ms: Number(median(xs.map((m) => m.ms)).toFixed(1)),
                              frames: median(xs.map((m) => m.frames)),
                              all: xs.map((m) => Number(m.ms.toFixed(1)))});
        report.delay = {touch: sum(touch), key: sum(key)};
        let raw = 0, gzip = 0;
        for (const f of ADDED_FILES) {
          const bytes = readFileSync(join(site, f));
          raw += bytes.length;
          gzip += gzipSync(bytes, {level: 9}).length;
        }
        report.added = {raw, gzip, files: ADDED_FILES.length};
        check(report.delay.touch.frames <= report.delay.key.frames + 1,
              'a touch moved the paddle ' + report.delay.touch.frames + ' frames after it, a ' +
              'key ' + report.delay.key.frames + ': ' + JSON.stringify(report.delay));
        check(gzip <= ADDED_GZIP_MAX, 'the controls, the manifest and the worker add ' + gzip +
              ' bytes gzipped (at most ' + ADDED_GZIP_MAX + ')');
      } finally {
        await g.close();
      }
    },
  };
}
