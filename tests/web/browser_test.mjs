// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The web build in a real browser: Debian's chromium, headless, driven by
// puppeteer-core. Each case starts a browser of its own on the page, served
// from a folder built by tools/web, and plays it with real key presses.
//
//   node browser_test.mjs --site DIR [--report FILE] [--shots DIR] CASE...
//   node browser_test.mjs --list
//
// ("all" runs every case; --list names every case, one a line, for CMake to
// make a test of each). With --shots, whole-game saves the page as a
// player sees it: web-menu.png, web-game.png and web-end.png.
//
// A failed check prints what it looked at and the values it saw; the
// process exits with 1 when any case failed.
import {readFileSync, writeFileSync, mkdtempSync, rmSync, existsSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {join, dirname, extname, resolve} from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';
import {deviceCases} from './device_cases.mjs';

const HERE = dirname(fileURLToPath(import.meta.url));
const ROOT = resolve(HERE, '..', '..');
// puppeteer-core as package-lock.json pins it, installed by tests/web/run
// outside the source tree (QUORVEL_NODE_MODULES names the folder).
const modules = process.env.QUORVEL_NODE_MODULES || join(HERE, 'node_modules');
const LISTING = process.argv.slice(2).includes('--list');
const puppeteer = LISTING ? null : createRequire(join(modules, 'x.js'))('puppeteer-core');

// Generous deadlines: everything is polled for, nothing waits a fixed time
// for its own sake.
const PAGE_DEADLINE_MS = 30000;    // the page loads and shows the menu
const STEP_DEADLINE_MS = 15000;    // a key press is acted on
const GAME_DEADLINE_MS = 240000;   // a game left to the computer ends
const POLL_MS = 20;
const MEASURE_MS = 3000;           // each measurement of the main thread
// Each is taken this many times and the quietest kept: other work on the
// machine only ever adds to the main thread's busy time.
const MEASURE_TIMES = 3;

// The lines the program prints, as the tests name them once
// (tests/common/program_lines.h, one definition a line; a line of another
// form is an error). The page's mixer is built against SDL_mixer 1.2.12's
// header.
function programLines() {
  const path = join(ROOT, 'tests', 'common', 'program_lines.h');
  const lines = {};
  readFileSync(path, 'utf8').split('\n').forEach((line, i) => {
    if (!line.startsWith('inline constexpr'))
      return;
    const m = /^inline constexpr char (k\w+)\[\] = "([^"\\]*)";$/.exec(line);
    if (!m)
      throw new Error(path + ':' + (i + 1) + ': not a line\'s definition as written there: ' + line);
    lines[m[1]] = m[2];
  });
  return lines;
}
const LINES = programLines();
const MIXER_LINE = LINES.kMixerLinePrefix + '1.2.12';
const SHOWING = LINES.kShowingMenu;
const EXITING_MENU = LINES.kExitingMenu;
const SHUT_DOWN = LINES.kShutDown;
const EXITING = LINES.kExiting;
const NO_PNG = LINES.kNoPng;
const START_FAILED = LINES.kStartFailed;

// The screen as the program lays it out.
const SCREEN_W = 320;
const SCREEN_H = 240;
// The menu's highlight strips on the screen: x, y of entries 0 to 2.
const MENU_ENTRY = [[63, 78], [63, 111], [63, 144]];
// The paddles' columns on the screen (x 1 and 318 - 11, 11 wide).
const LEFT_PADDLE_X = [2, 10];
const RIGHT_PADDLE_X = [309, 317];
// SDL2 and SDL 1.2 round an alpha blend differently by at most this much.
const BLEND_ROUNDING = 3;

class Failure extends Error {}
function check(ok, what) {
  if (!ok)
    throw new Failure(what);
}

function args() {
  const a = process.argv.slice(2);
  const out = {site: '', report: '', shots: '', cases: []};
  for (let i = 0; i < a.length; ++i) {
    if (a[i] === '--site') out.site = a[++i];
    else if (a[i] === '--shots') out.shots = a[++i];
    else if (a[i] === '--report') out.report = a[++i];
    else out.cases.push(a[i]);
  }
  return out;
}

// A static server for the site on a port the system picks; the desktop
// build's screenshots are under /desktop/.
function serve(site) {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.png': 'image/png', '.wav': 'audio/wav', '.css': 'text/css',
                 '.json': 'application/json', '.webmanifest': 'application/manifest+json'};
  const server = createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    let path = decodeURIComponent(url.pathname);
    let base = site;
    if (path.startsWith('/desktop/')) {
      base = join(ROOT, 'docs', 'screenshots');
      path = path.slice('/desktop'.length);
    }
    if (path.endsWith('/'))
      path += 'index.html';
    const file = join(base, path);
    if (!file.startsWith(base) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-store'});
    res.end(readFileSync(file));
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

function chromiumPath() {
  if (process.env.QUORVEL_CHROMIUM)
    return process.env.QUORVEL_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const p = join(dir, 'chromium');
    if (dir && existsSync(p))
      return p;
  }
  return '/usr/bin/chromium';
}

// Debian's chromium, headless, with a profile of its own and nothing that
// reaches out to the network.
async function launch(extraFlags = []) {
  const profile = mkdtempSync(join(tmpdir(), 'quorvel-chromium-'));
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', '--user-data-dir=' + profile, '--window-size=1000,700',
                 ...extraFlags];
  if (process.getuid && process.getuid() === 0)
    flags.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true,
                                          args: flags, defaultViewport: null,
                                          userDataDir: profile});
  return {browser, profile};
}

// One page of the game, with its output and the audio it plays recorded.
class Game {
  // options: without (files left out of the data), device (one of
  // puppeteer's KnownDevices, emulated from the start), before (a function
  // put in the page before it loads), url (another address than server's),
  // flags (more for the browser).
  static async open(server, options = {}) {
    const g = new Game();
    Object.assign(g, await launch(options.flags));
    g.page = (await g.browser.pages())[0] || await g.browser.newPage();
    g.console = [];
    g.page.on('console', (m) => g.console.push(m.text()));
    g.page.on('pageerror', (e) => g.console.push('page error: ' + e.message));
    await g.page.evaluateOnNewDocument(tapAudio);
    if (options.without)
      await g.page.evaluateOnNewDocument((w) => { window.quorvelWithout = w; }, options.without);
    if (options.device)
      await g.page.emulate(puppeteer.KnownDevices[options.device]);
    if (options.before)
      await g.page.evaluateOnNewDocument(options.before);
    g.url = options.url || 'http://127.0.0.1:' + server.address().port + '/';
    g.loadStart = Date.now();
    await g.page.goto(g.url, {waitUntil: 'load'});
    return g;
  }

  async close() {
    await this.browser.close();
    rmSync(this.profile, {recursive: true, force: true});
  }

  lines() {
    return this.page.evaluate(() => (window.Module && Module.quorvelPrinted) || []);
  }

  // Polls fn (in node) until it returns something true; fails with what
  // it waited for and the page's last state.
  async until(what, fn, deadline = STEP_DEADLINE_MS) {
    const end = Date.now() + deadline;
    for (;;) {
      const v = await fn();
      if (v)
        return v;
      if (Date.now() > end) {
        const lines = await this.lines().catch(() => []);
        throw new Failure('waited ' + deadline + ' ms for ' + what + '; printed so far: ' +
                          JSON.stringify(lines) + '; console: ' +
                          JSON.stringify(this.console.slice(-5)));
      }
      await new Promise((r) => setTimeout(r, POLL_MS));
    }
  }

  async count(line) {
    return (await this.lines()).filter((l) => l === line).length;
  }

  // The canvas's pixels as the program drew them: RGBA, SCREEN_W x SCREEN_H.
  async pixels() {
    const data = await this.page.evaluate(() => {
      const c = document.getElementById('canvas');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let s = '';
      for (let i = 0; i < d.length; i += 4096)
        s += String.fromCharCode.apply(null, d.subarray(i, i + 4096));
      return btoa(s);
    });
    return Buffer.from(data, 'base64');
  }

  // Where the ball and the left paddle are, found in the page itself (the
  // same tests as ballAt and paddleTop): quicker than reading the picture.
  court() {
    return this.page.evaluate((leftX) => {
      const c = document.getElementById('canvas');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const at = (x, y) => (y * c.width + x) * 4;
      let top = -1;
      for (let y = 0; y < c.height && top < 0; ++y)
        for (let x = leftX[0]; x <= leftX[1]; ++x) {
          const i = at(x, y);
          if (d[i] > 180 && d[i + 2] < 90) {
            top = y;
            break;
          }
        }
      let sx = 0, sy = 0, n = 0;
      for (let y = 14; y < 226; ++y)
        for (let x = 14; x < 306; ++x) {
          const i = at(x, y);
          if (d[i] > 190 && d[i + 1] > 190 && d[i + 2] > 190 && Math.abs(d[i] - d[i + 2]) < 40) {
            sx += x;
            sy += y;
            ++n;
          }
        }
      return {top, ball: n > 8 ? {x: sx / n, y: sy / n} : null};
    }, LEFT_PADDLE_X);
  }

  flips() {
    return this.page.evaluate(() => (window.Module && Module.quorvelFlips) || 0);
  }

  async menuShown(times = 1) {
    await this.until('the menu (printed "' + SHOWING + '" ' + times + ' times, then a frame)',
                     async () => (await this.count(SHOWING)) >= times && (await this.flips()) > 0,
                     PAGE_DEADLINE_MS);
    // A flip after the line: the menu is on the screen.
    const f = await this.flips();
    await this.until('a menu frame', async () => (await this.flips()) > f);
  }

  // Holds a key until cond holds, then lets it go.
  async hold(key, what, cond, deadline = STEP_DEADLINE_MS) {
    await this.page.keyboard.down(key);
    try {
      return await this.until(what + ' while ' + key + ' is held', cond, deadline);
    } finally {
      await this.page.keyboard.up(key);
    }
  }

  // Waits until the program has shown n more frames: a key let go is seen
  // let go (the menu takes a move key again only after a pass without one).
  async frames(n) {
    const f = await this.flips();
    await this.until(n + ' more frames', async () => (await this.flips()) >= f + n);
  }

  exitStatus() {
    return this.page.evaluate(() => window.quorvelExit);
  }
}

// Put in the page before it loads: every buffer SDL's audio writes to Web
// Audio is looked at, and each stretch of sound between silences is kept
// with its loudest sample on each side and the loudest difference between
// the two sides, in the whole stretch and in each buffer.
function tapAudio() {
  const SILENT = 1e-4;
  window.quorvelSounds = [];
  let current = null;
  const make = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function(...a) {
    const node = make.apply(this, a);
    let handler = null;
    const tap = (e) => {
      if (handler)
        handler(e);
      const b = e.outputBuffer;
      if (b.numberOfChannels < 2)
        return;
      const l = b.getChannelData(0);
      const r = b.getChannelData(1);
      let ml = 0, mr = 0, md = 0;
      for (let i = 0; i < l.length; ++i) {
        ml = Math.max(ml, Math.abs(l[i]));
        mr = Math.max(mr, Math.abs(r[i]));
        md = Math.max(md, Math.abs(l[i] - r[i]));
      }
      if (ml < SILENT && mr < SILENT) {
        if (current)
          window.quorvelSounds.push(current);
        current = null;
        return;
      }
      if (!current)
        current = {left: 0, right: 0, diff: 0, at: performance.now(), blocks: []};
      current.left = Math.max(current.left, ml);
      current.right = Math.max(current.right, mr);
      current.diff = Math.max(current.diff, md);
      current.blocks.push([ml, mr, md]);
    };
    Object.defineProperty(node, 'onaudioprocess', {
      get: () => handler,
      set: (h) => { handler = h; node.addEventListener('audioprocess', tap); },
    });
    return node;
  };
}

function px(buf, x, y) {
  const i = (y * SCREEN_W + x) * 4;
  return [buf[i], buf[i + 1], buf[i + 2]];
}

// The topmost row of a paddle: its colour in its columns (orange on the
// left, light blue on the right); -1 when none is seen.
function paddleTop(buf, side) {
  const [x0, x1] = side === 'left' ? LEFT_PADDLE_X : RIGHT_PADDLE_X;
  for (let y = 0; y < SCREEN_H; ++y)
    for (let x = x0; x <= x1; ++x) {
      const [r, g, b] = px(buf, x, y);
      if (side === 'left' ? r > 180 && b < 90 : b > 200 && g > 150 && r < 150)
        return y;
    }
  return -1;
}

// The ball's centre: its light grey pixels inside the court; null when it
// is not seen.
function ballAt(buf) {
  let sx = 0, sy = 0, n = 0;
  for (let y = 14; y < 226; ++y)
    for (let x = 14; x < 306; ++x) {
      const [r, g, b] = px(buf, x, y);
      if (r > 190 && g > 190 && b > 190 && Math.abs(r - b) < 40) {
        sx += x;
        sy += y;
        ++n;
      }
    }
  return n > 8 ? {x: sx / n, y: sy / n} : null;
}

// The rows the ball's centre stays between, bouncing off the walls, and the
// column where it meets the left paddle.
const BALL_TOP = 18;
const BALL_BOTTOM = 222;
const LEFT_PADDLE_FACE = 18;

// Where a ball at `a`, then at `b`, meets the left paddle's face, its
// bounces off the walls counted; null when it is not coming left.
function landingRow(a, b) {
  const vx = b.x - a.x;
  const vy = b.y - a.y;
  if (vx >= -0.5)
    return null;
  let y = b.y + vy * (LEFT_PADDLE_FACE - b.x) / vx;
  const span = BALL_BOTTOM - BALL_TOP;
  y = ((y - BALL_TOP) % (2 * span) + 2 * span) % (2 * span);
  return BALL_TOP + (y > span ? 2 * span - y : y);
}

// The region's pixels as a string, to see whether it changed.
function region(buf, x, y, w, h) {
  const parts = [];
  for (let j = y; j < y + h; ++j)
    for (let i = x; i < x + w; ++i)
      parts.push(px(buf, i, j).join(','));
  return parts.join(';');
}

// A desktop screenshot's own pixel values (no colour management on the way),
// decoded by the browser: RGBA, as the canvas gives them.
async function desktopPixels(g, name) {
  g.desktop = g.desktop || {};
  if (!g.desktop[name])
    g.desktop[name] = await g.page.evaluate(async (url) => {
      const img = await createImageBitmap(await (await fetch(url)).blob(),
                                          {colorSpaceConversion: 'none'});
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const ctx = c.getContext('2d');
      ctx.drawImage(img, 0, 0);
      return {w: img.width, h: img.height,
              data: Array.from(ctx.getImageData(0, 0, img.width, img.height).data)};
    }, '/desktop/' + name);
  return g.desktop[name];
}

// How far the canvas is from a desktop screenshot: the largest difference
// of a colour value, how many differ, and the first that does.
async function differenceFromDesktop(g, name) {
  const mine = await g.pixels();
  const theirs = await desktopPixels(g, name);
  check(theirs.w === SCREEN_W && theirs.h === SCREEN_H,
        'desktop ' + name + ' is ' + theirs.w + 'x' + theirs.h);
  let worst = 0, differing = 0, first = null;
  for (let i = 0; i < theirs.data.length; i += 4)
    for (let c = 0; c < 3; ++c) {
      const d = Math.abs(mine[i + c] - theirs.data[i + c]);
      if (d > 0 && first === null)
        first = {x: (i / 4) % SCREEN_W, y: Math.floor(i / 4 / SCREEN_W),
                 page: Array.from(mine.subarray(i, i + 3)), desktop: theirs.data.slice(i, i + 3)};
      if (d > 0)
        ++differing;
      worst = Math.max(worst, d);
    }
  return {worst, differing, first};
}

async function compareWithDesktop(g, name) {
  const d = await differenceFromDesktop(g, name);
  check(d.worst <= BLEND_ROUNDING,
        'the page differs from the desktop ' + name + ' by up to ' + d.worst + ' in ' +
        d.differing + ' colour values; first at ' + JSON.stringify(d.first));
  return d;
}

async function startOnePlayerGame(g) {
  await g.menuShown();
  await g.hold('Enter', 'the game to start', async () => (await g.count(EXITING_MENU)) >= 1);
  // The court is drawn: both paddles are on the screen.
  await g.until('both paddles on the court', async () => {
    const p = await g.pixels();
    return paddleTop(p, 'left') >= 0 && paddleTop(p, 'right') >= 0;
  });
}

// Main-thread busy time (Performance.getMetrics' TaskDuration) over a
// stretch, as a share of the wall-clock time, with the flips made.
async function quietestBusyShare(g, ms) {
  const all = [];
  for (let i = 0; i < MEASURE_TIMES; ++i)
    all.push(await busyShare(g, ms));
  const best = all.reduce((a, b) => (b.busy < a.busy ? b : a));
  return {...best, all: all.map((m) => Number(m.busy.toFixed(4)))};
}

async function busyShare(g, ms) {
  const cdp = await g.page.createCDPSession();
  await cdp.send('Performance.enable');
  const metric = async () => Object.fromEntries(
      (await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const a = await metric();
  const fa = await g.flips();
  const t0 = Date.now();
  await new Promise((r) => setTimeout(r, ms));
  const b = await metric();
  const fb = await g.flips();
  const wall = (Date.now() - t0) / 1000;
  await cdp.detach();
  return {busy: (b.TaskDuration - a.TaskDuration) / wall,
          script: (b.ScriptDuration - a.ScriptDuration) / wall, flipsPerSecond: (fb - fa) / wall};
}

// ---------------------------------------------------------------------------

const CASES = {
  // The first menu frame matches the desktop build's screenshot.
  async 'menu-matches-desktop'(server) {
    const g = await Game.open(server);
    try {
      await g.menuShown();
      await compareWithDesktop(g, 'menu.png');
      check((await g.page.title()) === 'Quorvel', 'the title is ' + (await g.page.title()));
    } finally {
      await g.close();
    }
  },

  // The picture scales by whole numbers; the game keeps its keys from the
  // page; the sound notice shows until the first key.
  async 'page'(server) {
    const g = await Game.open(server);
    try {
      await g.menuShown();
      const state = () => g.page.evaluate(() => {
        const c = document.getElementById('canvas');
        return {w: c.style.width, h: c.style.height, rendering: getComputedStyle(c).imageRendering,
                notice: !document.getElementById('notice').hidden,
                scroll: [window.scrollX, window.scrollY], focus: document.activeElement.tagName};
      });
      // The page keeps 48 px of the height for the notice and the footer.
      const sizes = [[1000, 700, '640px', '480px'], [1300, 1008, '1280px', '960px'],
                     [1300, 1007, '960px', '720px'], [700, 528, '640px', '480px'],
                     [639, 528, '320px', '240px'], [300, 200, '320px', '240px']];
      for (const [w, h, cw, ch] of sizes) {
        await g.page.setViewport({width: w, height: h});
        await g.until('the canvas at ' + cw + ' x ' + ch + ' in a ' + w + ' x ' + h + ' window',
                      async () => { const s = await state(); return s.w === cw && s.h === ch; });
      }
      let s = await state();
      check(s.rendering === 'pixelated', 'image-rendering is ' + s.rendering);
      check(s.notice, 'the sound notice shows before any key');
      await g.page.setViewport({width: 1000, height: 700});
      const before = await state();
      for (const key of ['Tab', 'Space', 'ArrowDown', 'ArrowUp', 'ArrowLeft', 'ArrowRight']) {
        await g.page.keyboard.press(key);
        s = await state();
        check(JSON.stringify(s.scroll) === JSON.stringify(before.scroll) && s.focus === before.focus,
              key + ' moved the page: scroll ' + JSON.stringify(s.scroll) + ' focus ' + s.focus +
              ', before ' + JSON.stringify(before.scroll) + ' ' + before.focus);
        const kept = await g.page.evaluate((k) => {
          const e = new KeyboardEvent('keydown', {key: k === 'Space' ? ' ' : k, code: k,
                                                  bubbles: true, cancelable: true});
          window.dispatchEvent(e);
          return e.defaultPrevented;
        }, key);
        check(kept, 'the page let the browser have ' + key);
      }
      check(!(await state()).notice, 'the sound notice still shows after a key');
      // The page links to the notice of every library linked into it.
      const notice = await g.page.evaluate(async () => {
        const link = [...document.querySelectorAll('a')].find((a) => /licen/i.test(a.textContent));
        if (!link)
          return {link: null};
        const text = await (await fetch(link.href)).text();
        return {link: link.getAttribute('href'), text};
      });
      check(notice.link, 'the page has no link to its licences');
      for (const name of ['SDL2', 'SDL2_image', 'SDL2_ttf', 'SDL2_mixer', 'FreeType', 'libpng',
                          'zlib', 'The emscripten runtime', 'Px IBM VGA8', 'Quorvel'])
        check(notice.text.includes('<h2>' + name), notice.link + ' has no section on ' + name);
    } finally {
      await g.close();
    }
  },

  // Down moves the highlight; Return on the first entry starts a game for
  // one player, in which the right paddle moves by itself.
  async 'menu-keys'(server) {
    const g = await Game.open(server);
    try {
      await g.menuShown();
      const strip = (p, e) => region(p, MENU_ENTRY[e][0], MENU_ENTRY[e][1], 150, 16);
      const start = await g.pixels();
      await g.hold('ArrowDown', 'the highlight on the second entry',
                   async () => strip(await g.pixels(), 1) !== strip(start, 1));
      const moved = await g.pixels();
      check(strip(moved, 0) !== strip(start, 0), 'the first entry kept its highlight');
      await g.frames(2);
      await g.hold('ArrowUp', 'the highlight back on the first entry',
                   async () => strip(await g.pixels(), 0) === strip(start, 0));
      await g.hold('Enter', 'the game to start', async () => (await g.count(EXITING_MENU)) >= 1);
      const first = await g.until('the right paddle', async () => {
        const t = paddleTop(await g.pixels(), 'right');
        return t >= 0 ? t + 1 : 0;
      }) - 1;
      await g.until('the computer to move the right paddle (from row ' + first + ')',
                    async () => { const t = paddleTop(await g.pixels(), 'right');
                                  return t >= 0 && t !== first; }, GAME_DEADLINE_MS / 4);
    } finally {
      await g.close();
    }
  },

  // Up moves the left paddle; Escape goes back to the menu.
  async 'game-keys'(server) {
    const g = await Game.open(server);
    try {
      await startOnePlayerGame(g);
      const top = paddleTop(await g.pixels(), 'left');
      await g.hold('ArrowUp', 'the left paddle above row ' + top, async () => {
        const t = paddleTop(await g.pixels(), 'left');
        return t >= 0 && t < top;
      });
      await g.hold('Escape', 'the menu again', async () => (await g.count(SHOWING)) >= 2);
      await g.menuShown(2);
      await compareWithDesktop(g, 'menu.png');
    } finally {
      await g.close();
    }
  },

  // Left Ctrl chooses in the menu as Return does; in a game for two, Left
  // Alt moves the right paddle down and Space moves it up.
  async 'two-player-keys'(server) {
    const g = await Game.open(server);
    try {
      await g.menuShown();
      const strip = (p) => region(p, MENU_ENTRY[1][0], MENU_ENTRY[1][1], 150, 16);
      const start = strip(await g.pixels());
      await g.hold('ArrowDown', 'the highlight on the game for two',
                   async () => strip(await g.pixels()) !== start);
      await g.frames(2);
      await g.hold('ControlLeft', 'the game for two to start',
                   async () => (await g.count(EXITING_MENU)) >= 1);
      await g.until('both paddles on the court', async () => {
        const p = await g.pixels();
        return paddleTop(p, 'left') >= 0 && paddleTop(p, 'right') >= 0;
      });
      const top = paddleTop(await g.pixels(), 'right');
      await g.hold('AltLeft', 'the right paddle below row ' + top,
                   async () => paddleTop(await g.pixels(), 'right') > top);
      const low = paddleTop(await g.pixels(), 'right');
      await g.hold('Space', 'the right paddle above row ' + low, async () => {
        const t = paddleTop(await g.pixels(), 'right');
        return t >= 0 && t < low;
      });
    } finally {
      await g.close();
    }
  },

  // A game left to the computer reaches the end screen and returns to the
  // menu.
  async 'whole-game'(server, report, site, shots) {
    const g = await Game.open(server);
    const shoot = (name) => shots ? g.page.screenshot({path: join(shots, name)}) : null;
    try {
      await g.page.setViewport({width: 704, height: 528});
      await g.menuShown();
      await shoot('web-menu.png');
      await startOnePlayerGame(g);
      await g.until('the ball in play', async () => ballAt(await g.pixels()) !== null);
      await shoot('web-game.png');
      // The end screen, as the desktop build shows it when the computer
      // wins, before the menu comes back.
      let last = null;
      await g.until('the end screen', async () => {
        last = await differenceFromDesktop(g, 'end.png');
        return last.worst <= BLEND_ROUNDING && (await g.count(SHOWING)) === 1;
      }, GAME_DEADLINE_MS).catch((e) => {
        throw new Failure(e.message + '; the last frame against the desktop end.png: ' +
                          JSON.stringify(last));
      });
      await shoot('web-end.png');
      await g.menuShown(2);
      const lines = await g.lines();
      check(JSON.stringify(lines) === JSON.stringify([MIXER_LINE, SHOWING, EXITING_MENU, SHOWING]),
            'the lines after a game: ' + JSON.stringify(lines));
    } finally {
      await g.close();
    }
  },

  // While the page is hidden the program's clock stands still, so the
  // frame after it is shown again does not move the ball by the whole time
  // it was away; shown again, the clock runs on.
  async 'hidden-tab'(server) {
    const g = await Game.open(server);
    try {
      await startOnePlayerGame(g);
      const clock = () => g.page.evaluate(() => ({wall: performance.now(),
                                                   shown: quorvelShownMs()}));
      const setHidden = (h) => g.page.evaluate((hide) => {
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => hide});
        Object.defineProperty(document, 'visibilityState',
                              {configurable: true, get: () => (hide ? 'hidden' : 'visible')});
        document.dispatchEvent(new Event('visibilitychange'));
      }, h);
      const a = await clock();
      await setHidden(true);
      const HIDDEN_MS = 2000;
      const b = await g.until('the page hidden for ' + HIDDEN_MS + ' ms', async () => {
        const c = await clock();
        return c.wall - a.wall >= HIDDEN_MS ? c : null;
      });
      await setHidden(false);
      check(b.shown - a.shown < 100,
            'the clock ran ' + (b.shown - a.shown).toFixed(0) + ' ms of ' +
            (b.wall - a.wall).toFixed(0) + ' ms hidden');
      const f = await g.flips();
      await g.until('frames again', async () => (await g.flips()) > f + 10);
      const c = await clock();
      check(c.shown - b.shown > 0.5 * (c.wall - b.wall),
            'shown again, the clock ran ' + (c.shown - b.shown).toFixed(0) + ' ms of ' +
            (c.wall - b.wall).toFixed(0));
    } finally {
      await g.close();
    }
  },

  // The quit entry: status 0, the desktop's lines, and the page says the
  // game has ended and offers another.
  async 'quit'(server) {
    const g = await Game.open(server);
    try {
      await g.menuShown();
      const strip = (p) => region(p, MENU_ENTRY[2][0], MENU_ENTRY[2][1], 150, 16);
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
        text: document.getElementById('status').innerText,
        canvas: !document.getElementById('canvas').hidden}));
      check(page.text.includes('The game has ended.') && page.text.includes('Play again') &&
            !page.canvas, 'the page after quitting: ' + JSON.stringify(page));
      await Promise.all([g.page.waitForNavigation(), g.page.click('#status button')]);
      await g.menuShown();
    } finally {
      await g.close();
    }
  },

  // Web Audio gets a left hit on the left only, a right hit on the right
  // only, a wall bounce in the centre, and the menu's move sound, at
  // distance 100, quieter than its sample.
  async 'audio'(server) {
    const g = await Game.open(server);
    try {
      await g.menuShown();
      const sounds = () => g.page.evaluate(() => window.quorvelSounds);
      await g.hold('ArrowDown', 'the menu move sound', async () => (await sounds()).length >= 1);
      const move = (await sounds())[0];
      const peak = (() => {
        const bytes = readFileSync(join(ROOT, 'snd', 'menu-opt.wav'));
        const b = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
        let at = 12, m = 0;
        while (at < b.byteLength - 8) {
          const id = String.fromCharCode(b.getUint8(at), b.getUint8(at + 1), b.getUint8(at + 2),
                                         b.getUint8(at + 3));
          const size = b.getUint32(at + 4, true);
          if (id === 'data')
            for (let i = at + 8; i + 1 < at + 8 + size && i + 1 < b.byteLength; i += 2)
              m = Math.max(m, Math.abs(b.getInt16(i, true)) / 32768);
          at += 8 + size + (size & 1);
        }
        return m;
      })();
      const ratio = move.left / peak;
      // SDL_mixer scales both sides by (255 - distance) / 255 at angle 0.
      check(Math.abs(move.left - move.right) < 1e-3 && ratio > 0.5 && ratio < 0.7,
            'the menu move sound: ' + JSON.stringify(move) + ', the sample peaks at ' + peak);
      await g.frames(2);
      await g.hold('ArrowUp', 'the first entry', async () => (await sounds()).length >= 2);
      const heard = (await sounds()).length;
      await g.hold('Enter', 'the game to start', async () => (await g.count(EXITING_MENU)) >= 1);
      // Sounds overlap: a buffer with sound on one side only, or the same on
      // both, shows one sound alone.
      const only = (blk, side) => side === 'left' ? blk[0] > 0.01 && blk[1] < 1e-4
                                                  : blk[1] > 0.01 && blk[0] < 1e-4;
      const centred = (blk) => blk[0] > 0.01 && blk[2] < 1e-3;
      const found = () => sounds().then((all) => {
        const blocks = all.slice(heard).flatMap((s) => s.blocks);
        return {left: blocks.some((k) => only(k, 'left')),
                right: blocks.some((k) => only(k, 'right')), centre: blocks.some(centred),
                all: all.slice(heard).map(({blocks: _, ...rest}) => rest)};
      });
      // The left paddle goes to where the ball will come, so that it hits it;
      // when the computer wins all the same, another game starts.
      let held = null;
      let before = null;
      await g.until('a left hit, a right hit and a wall bounce heard', async () => {
        const f = await found();
        if (f.left && f.right && f.centre)
          return true;
        const games = await g.count(EXITING_MENU);
        if ((await g.count(SHOWING)) > games) {
          if (held)
            await g.page.keyboard.up(held);
          held = null;
          await g.frames(2);
          await g.hold('Enter', 'another game', async () => (await g.count(EXITING_MENU)) > games);
          return false;
        }
        const {ball, top} = await g.court();
        const land = before && ball ? landingRow(before, ball) : null;
        if (ball && (!before || ball.x !== before.x))
          before = ball;
        let want = null;
        if (land !== null && top >= 0)
          want = land < top + 17 ? 'ArrowUp' : land > top + 33 ? 'ArrowDown' : null;
        if (want !== held) {
          if (held)
            await g.page.keyboard.up(held);
          if (want)
            await g.page.keyboard.down(want);
          held = want;
        }
        return false;
      }, GAME_DEADLINE_MS).catch(async (e) => {
        throw new Failure(e.message + '; sounds heard in the game: ' +
                          JSON.stringify((await found()).all.slice(0, 20)));
      });
      if (held)
        await g.page.keyboard.up(held);
    } finally {
      await g.close();
    }
  },

  // A file missing from the data: the desktop's lines and status.
  async 'missing-asset'(server) {
    const rows = [
      {without: ['img/menu.png'], lines: [MIXER_LINE, SHOWING, NO_PNG, SHUT_DOWN], status: 1},
      {without: ['snd/menu-opt.wav'],
       lines: [MIXER_LINE, SHOWING, 'Unable to load a necessary sound file.', SHUT_DOWN], status: 1},
      // SDL2 from 2.30 on (Debian 13) adds the system's reason to the line, as
      // the SDL2-based desktop build prints it there.
      {without: ['img/hyperfont.ttf'],
       lines: [MIXER_LINE, /^Error loading font\. Couldn't open img\/hyperfont\.ttf(: No such file or directory)?$/,
               START_FAILED],
       status: 1},
      {without: ['img/game.png'], play: true,
       lines: [MIXER_LINE, SHOWING, EXITING_MENU, NO_PNG, 'Error loading images. Aborting.'],
       status: 1},
    ];
    for (const row of rows) {
      const g = await Game.open(server, {without: row.without});
      try {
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
      } finally {
        await g.close();
      }
    }
  },

  // Load to the first menu frame, the main thread's busy share in the menu
  // and in a game, a game's frames per second, the sizes.
  async 'performance'(server, report, site) {
    const g = await Game.open(server);
    try {
      await g.menuShown();
      const first = await g.page.evaluate(() => Module.quorvelFirstFlipMs);
      report.firstMenuFrameMs = first;
      report.menu = await quietestBusyShare(g, MEASURE_MS);
      await g.hold('Enter', 'the game to start', async () => (await g.count(EXITING_MENU)) >= 1);
      report.game = await quietestBusyShare(g, MEASURE_MS);
      report.sizes = {};
      for (const f of ['index.wasm', 'index.js', 'index.data']) {
        const bytes = readFileSync(join(site, f));
        report.sizes[f] = {raw: bytes.length, gzip: gzipSync(bytes, {level: 9}).length};
      }
      check(first < 1000, 'the first menu frame came ' + first + ' ms after the page began');
      check(report.menu.busy < 0.5, 'the menu kept the main thread busy ' +
            (100 * report.menu.busy).toFixed(1) + ' % of the time');
      check(report.game.busy < 0.1, 'a game kept the main thread busy ' +
            (100 * report.game.busy).toFixed(1) + ' % of the time');
      // A frame lasts at least 30 ms: up to 33 a second.
      check(report.game.flipsPerSecond > 25 && report.game.flipsPerSecond < 34,
            'a game showed ' + report.game.flipsPerSecond.toFixed(1) + ' frames a second');
      check(report.sizes['index.wasm'].raw < 2e6 && report.sizes['index.wasm'].gzip < 700e3,
            'index.wasm: ' + JSON.stringify(report.sizes['index.wasm']));
    } finally {
      await g.close();
    }
  },
};

// The cases of the page's own controls: touch, gamepads, full screen,
// offline play (device_cases.mjs).
Object.assign(CASES, deviceCases({Game, Failure, check, paddleTop, region, MENU_ENTRY, SHOWING,
                                  EXITING_MENU, STEP_DEADLINE_MS, PAGE_DEADLINE_MS}));

async function main() {
  if (LISTING) {
    console.log(Object.keys(CASES).join('\n'));
    return;
  }
  const a = args();
  check(a.site && existsSync(join(a.site, 'index.html')), 'no built page in "' + a.site + '"');
  const names = a.cases.length === 0 || a.cases.includes('all') ? Object.keys(CASES) : a.cases;
  const server = await serve(resolve(a.site));
  const report = {};
  let failed = 0;
  for (const name of names) {
    const t0 = Date.now();
    try {
      check(CASES[name], 'no case named ' + name);
      await CASES[name](server, report, resolve(a.site), a.shots && resolve(a.shots));
      console.log('PASS ' + name + ' (' + ((Date.now() - t0) / 1000).toFixed(1) + ' s)');
    } catch (e) {
      ++failed;
      console.log('FAIL ' + name + ': ' + (e instanceof Failure ? e.message : e.stack));
    }
  }
  server.close();
  if (Object.keys(report).length > 0) {
    console.log('report ' + JSON.stringify(report));
    if (a.report)
      writeFileSync(a.report, JSON.stringify(report, null, 1) + '\n');
  }
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.log('FAIL ' + e.message); process.exit(1); });
