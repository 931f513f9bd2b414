// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The web build in real browsers: Debian's chromium and firefox-esr,
// headless, driven by puppeteer-core (chromium over its DevTools protocol,
// Firefox over WebDriver BiDi). Each case starts a browser of its own on
// the page, served from a folder built by tools/web, and plays it with real
// key presses. Every case runs in both engines, but for the few that need
// what only chromium's protocol has (network throttling, its busy-time
// metrics, focus emulation), which say so.
//
//   node browser_test.mjs --site DIR [--report FILE] [--shots DIR] ENGINE.CASE...
//   node browser_test.mjs --list        names every ENGINE.CASE, one a line
//
// ("all" runs every case). With --shots, chromium.whole-game saves the page
// as a player sees it: web-menu.png, web-game.png and web-end.png.
//
// Any page error and any failed request (a status of 400 or more, a
// request the network dropped) fails the case, except those a case makes
// fail on purpose. A failed check prints what it looked at and the values
// it saw; the process exits with 1 when any case failed.
import {readFileSync, writeFileSync, mkdtempSync, rmSync, existsSync, statSync,
        copyFileSync, readdirSync, unlinkSync} from 'node:fs';
import {createServer} from 'node:http';
import {spawn} from 'node:child_process';
import {tmpdir} from 'node:os';
import {join, dirname, extname, resolve} from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {gzipSync} from 'node:zlib';
import {deviceCases} from './device_cases.mjs';

const HERE = dirname(fileURLToPath(import.meta.url));
const ROOT = resolve(HERE, '..', '..');
// puppeteer-core as package-lock.json pins it, installed by tests/web/run
// outside the source tree (QUORVEL_NODE_MODULES names the folder); loaded
// only when a case runs.
let puppeteer = null;
function loadPuppeteer() {
  const modules = process.env.QUORVEL_NODE_MODULES || join(HERE, 'node_modules');
  puppeteer = puppeteer || createRequire(join(modules, 'x.js'))('puppeteer-core');
  return puppeteer;
}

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
// How long the audio server has to end when asked, before it is killed.
const PULSE_STOP_MS = 5000;
// What the page loads, gzipped, at most (the goal is 600 KB).
const TOTAL_GZIP_LIMIT = 660e3;
// The first menu frame on Fast 3G, at most (the goal is 5 s).
const FAST_3G_LIMIT_MS = 6500;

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
  const out = {site: '', report: '', shots: '', cases: [], list: false};
  for (let i = 0; i < a.length; ++i) {
    if (a[i] === '--site') out.site = a[++i];
    else if (a[i] === '--list') out.list = true;
    else if (a[i] === '--shots') out.shots = a[++i];
    else if (a[i] === '--report') out.report = a[++i];
    else out.cases.push(a[i]);
  }
  return out;
}

// A static server for the site on a port the system picks, as tools/web
// serves it: the gzip copy to a client that accepts it; the desktop
// build's screenshots are under /desktop/. A case may leave files out
// (server.without, names) and slow files down (server.delayMs).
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
    if (!file.startsWith(base) || !existsSync(file) || !statSync(file).isFile() ||
        server.without.has(path.slice(1))) {
      res.writeHead(404);
      res.end();
      return;
    }
    const headers = {'Content-Type': types[extname(file)] || 'application/octet-stream',
                     'Cache-Control': 'no-cache'};
    let body = readFileSync(file);
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && existsSync(file + '.gz')) {
      body = readFileSync(file + '.gz');
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(body);
  });
  server.without = new Set();
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

// The program's files as the built page names them (packaging/web/site.py).
function siteFiles(site) {
  const html = readFileSync(join(site, 'index.html'), 'utf8');
  const m = html.match(/<script type="application\/json" id="files">(.*?)<\/script>/);
  check(m, site + '/index.html names no files');
  return JSON.parse(m[1]);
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

// An audio server for Firefox, which runs Web Audio headless only with one:
// Debian's pulseaudio with a null sink, on a socket in a folder of its own.
async function startPulse() {
  const dir = mkdtempSync(join(tmpdir(), 'quorvel-pulse-'));
  const child = spawn('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1',
                                     '--disallow-exit', '-L', 'module-null-sink', '-L',
                                     'module-native-protocol-unix socket=' + dir +
                                     '/native auth-anonymous=1'],
                      {env: {...process.env, HOME: dir, XDG_RUNTIME_DIR: dir},
                       stdio: ['ignore', 'ignore', 'pipe']});
  let errors = '';
  child.stderr.on('data', (d) => { errors += d; });
  const end = Date.now() + PAGE_DEADLINE_MS;
  while (!existsSync(join(dir, 'native'))) {
    check(child.exitCode === null && Date.now() < end,
          'pulseaudio did not start (exit ' + child.exitCode + '): ' + errors.slice(-500));
    await new Promise((r) => setTimeout(r, POLL_MS));
  }
  // Stopped, it is waited for before its folder goes: it writes there to
  // the last. One that does not end when asked is killed.
  const exited = new Promise((ok) => child.once('exit', ok));
  const ended = (ms) => Promise.race([exited.then(() => true),
                                      new Promise((ok) => setTimeout(() => ok(false), ms))]);
  return {server: 'unix:' + join(dir, 'native'),
          stop: async () => {
            child.kill();
            if (!(await ended(PULSE_STOP_MS))) {
              child.kill('SIGKILL');
              await ended(PULSE_STOP_MS);
            }
            rmSync(dir, {recursive: true, force: true, maxRetries: 5});
          }};
}

// Debian's chromium or firefox-esr, headless, with a profile of its own and
// nothing that reaches out to the network. Firefox gets an audio server
// unless the case wants none.
async function launch(engine, options) {
  const profile = mkdtempSync(join(tmpdir(), 'quorvel-' + engine + '-'));
  const pptr = loadPuppeteer();
  if (engine === 'firefox') {
    const pulse = options.noAudioServer ? null : await startPulse();
    const browser = await pptr.launch({
      browser: 'firefox', executablePath: process.env.QUORVEL_FIREFOX || '/usr/bin/firefox-esr',
      headless: true, args: ['--width=1000', '--height=700'], defaultViewport: null,
      userDataDir: profile,
      env: {...process.env, PULSE_SERVER: pulse ? pulse.server : 'unix:/nonexistent'},
      extraPrefsFirefox: {'app.update.enabled': false, 'browser.shell.checkDefaultBrowser': false,
                          ...(options.prefs || {})}});
    return {browser, profile, pulse};
  }
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', '--user-data-dir=' + profile, '--window-size=1000,700',
                 ...(options.flags || [])];
  if (process.getuid && process.getuid() === 0)
    flags.push('--no-sandbox');
  const browser = await pptr.launch({executablePath: chromiumPath(), headless: true,
                                     args: flags, defaultViewport: null, userDataDir: profile});
  return {browser, profile, pulse: null};
}

// One page of the game, with its output and the audio it plays recorded,
// and every page error and failed request kept.
class Game {
  // options: without (files left out of the data), device (one of
  // puppeteer's KnownDevices, emulated from the start), before (functions,
  // or one, put in the page before it loads), url (another address than
  // server's), noLoad (the case loads it), allowFailing (URLs that may
  // fail), noAudioServer (Firefox without one), flags (more for chromium),
  // prefs (more for Firefox).
  static async open(server, options = {}) {
    const g = new Game();
    g.engine = ENGINE;
    Object.assign(g, await launch(ENGINE, options));
    g.page = (await g.browser.pages())[0] || await g.browser.newPage();
    g.console = [];
    g.problems = [];
    g.allowed = options.allowFailing || null;  // a RegExp of URLs that may fail
    g.page.on('console', (m) => g.console.push(m.text()));
    g.page.on('pageerror', (e) => {
      g.console.push('page error: ' + e.message);
      g.problems.push('page error: ' + e.message);
    });
    g.page.on('requestfailed', (r) => {
      if (!(g.allowed && g.allowed.test(r.url())))
        g.problems.push('request failed: ' + r.url() + ' (' + (r.failure() || {}).errorText +
                        ') at ' + (Date.now() - g.loadStart) + ' ms');
    });
    g.page.on('response', (r) => {
      if (r.status() >= 400 && !(g.allowed && g.allowed.test(r.url())))
        g.problems.push('HTTP ' + r.status() + ': ' + r.url());
    });
    await g.page.evaluateOnNewDocument(tapAudio);
    if (options.without)
      await g.page.evaluateOnNewDocument((w) => { window.quorvel = {without: w}; }, options.without);
    if (options.device)
      await g.page.emulate(loadPuppeteer().KnownDevices[options.device]);
    for (const script of [].concat(options.before || []))
      await g.page.evaluateOnNewDocument(script);
    g.url = options.url || 'http://127.0.0.1:' + server.address().port + '/';
    g.loadStart = Date.now();
    if (!options.noLoad)
      await g.page.goto(g.url, {waitUntil: 'load'});
    return g;
  }

  // The page's errors and failed requests fail the case.
  clean() {
    check(this.problems.length === 0, 'the page had ' + JSON.stringify(this.problems));
  }

  async close() {
    await this.browser.close().catch(() => {});
    if (this.pulse)
      await this.pulse.stop();
    rmSync(this.profile, {recursive: true, force: true});
  }

  // A key as the game reads it: Firefox's WebDriver sends "Enter" as the
  // keypad's Enter (code NumpadEnter); its Return key is the main one.
  keyName(key) {
    if (this.engine === 'firefox' && key === 'Enter')
      return '\uE006';
    return this.engine === 'firefox' && key === 'Space' ? ' ' : key;
  }

  async press(key) {
    await this.page.keyboard.press(this.keyName(key));
  }

  lines() {
    return this.page.evaluate(() => window.quorvel ? quorvel.printed : []);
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
    return this.page.evaluate(() => window.quorvel ? quorvel.flips : 0);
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
    await this.page.keyboard.down(this.keyName(key));
    try {
      return await this.until(what + ' while ' + key + ' is held', cond, deadline);
    } finally {
      await this.page.keyboard.up(this.keyName(key));
    }
  }

  // Waits until the program has shown n more frames: a key let go is seen
  // let go (the menu takes a move key again only after a pass without one).
  async frames(n) {
    const f = await this.flips();
    await this.until(n + ' more frames', async () => (await this.flips()) >= f + n);
  }

  exitStatus() {
    return this.page.evaluate(() => (window.quorvel ? quorvel.exit : undefined));
  }
}

// A case's game: opened (with Game.open's options, if given), given to
// `body`, its page then found clean of errors, and closed however the body
// ends.
async function withGame(server, options, body) {
  if (body === undefined)
    [options, body] = [{}, options];
  const g = await Game.open(server, options);
  try {
    await body(g);
    g.clean();
  } finally {
    await g.close();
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
      window.quorvelAudioBlocks = (window.quorvelAudioBlocks || 0) + 1;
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

// Put in the page by the audio case: every few milliseconds the ball and
// the left paddle are found in the canvas (as ballAt and paddleTop find
// them), and Up or Down is held, as key events to the page, to bring the
// paddle where the ball will meet it (as landingRow works it out).
function steerLeftPaddle({leftX, top: ballTop, bottom: ballBottom, face}) {
  const STEER_MS = 10;
  const c = document.getElementById('canvas');
  const keys = {ArrowUp: 'ArrowUp', ArrowDown: 'ArrowDown'};
  let held = null;
  let before = null;
  const send = (type, code) => window.dispatchEvent(new KeyboardEvent(type, {
    key: keys[code], code, keyCode: code === 'ArrowUp' ? 38 : 40, bubbles: true,
    cancelable: true}));
  window.quorvelSteering = setInterval(() => {
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const at = (x, y) => (y * c.width + x) * 4;
    let paddle = -1;
    for (let y = 0; y < c.height && paddle < 0; ++y)
      for (let x = leftX[0]; x <= leftX[1]; ++x)
        if (d[at(x, y)] > 180 && d[at(x, y) + 2] < 90) {
          paddle = y;
          break;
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
    const ball = n > 8 ? {x: sx / n, y: sy / n} : null;
    let want = null;
    if (ball && before && ball.x !== before.x && paddle >= 0) {
      const vx = ball.x - before.x;
      const vy = ball.y - before.y;
      if (vx < -0.5) {
        const span = ballBottom - ballTop;
        let y = ball.y + vy * (face - ball.x) / vx;
        y = ((y - ballTop) % (2 * span) + 2 * span) % (2 * span);
        const land = ballTop + (y > span ? 2 * span - y : y);
        want = land < paddle + 17 ? 'ArrowUp' : land > paddle + 33 ? 'ArrowDown' : null;
      }
    } else if (ball && before && ball.x === before.x) {
      return; // the same frame again: keep what is held
    }
    if (ball)
      before = ball;
    if (want !== held) {
      if (held)
        send('keyup', held);
      if (want)
        send('keydown', want);
      held = want;
    }
  }, STEER_MS);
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

// The main thread's busy share over a stretch of wall-clock time, with the
// flips made: the program's own share, measured in the page (the layer
// times it from each resume to its next wait: web/bridge2.cpp), in both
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
    const page = await g.page.evaluate(() => ({program: quorvel.busyMs,
                                               flips: quorvel.flips,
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

// A case that needs what only chromium's protocol has runs there alone.
const CHROMIUM_ONLY = {
  'slow-network': 'network throttling (Network.emulateNetworkConditions)',
  'touch-delay': 'a measurement: one engine is enough',
  'fullscreen': 'full screen, which headless Firefox does not have',
};

// Scripts run in the page before it loads.
// The AudioContext held suspended, as a browser that blocks sound holds it;
// quorvelAllowSound() lets it start.
function holdSoundSuspended() {
  const resume = AudioContext.prototype.resume;
  let allowed = false;
  const made = [];
  AudioContext.prototype.resume = function() {
    return allowed ? resume.call(this) : Promise.resolve();
  };
  const Real = AudioContext;
  window.AudioContext = function(...a) {
    const c = new Real(...a);
    c.suspend();
    made.push(c);
    return c;
  };
  window.AudioContext.prototype = Real.prototype;
  window.webkitAudioContext = window.AudioContext;
  window.quorvelAllowSound = () => {
    allowed = true;
    return Promise.all(made.map((c) => resume.call(c)));
  };
}

function withoutWebAssembly() {
  delete window.WebAssembly;
}

// ---------------------------------------------------------------------------

const CASES = {
  // The first menu frame matches the desktop build's screenshot.
  async 'menu-matches-desktop'(server) {
    await withGame(server, async (g) => {
      await g.menuShown();
      await compareWithDesktop(g, 'menu.png');
      check((await g.page.title()) === 'Quorvel', 'the title is ' + (await g.page.title()));
    });
  },

  // Each of the program's pixels is the same whole number of device pixels,
  // the largest that fits the window (the lines over the picture take none
  // of it), at every device pixel ratio; and the screen shows exactly that:
  // blocks of one colour, no blur. The page links to the notice of every
  // library linked into it.
  async 'scale'(server) {
    await withGame(server, async (g) => {
      await g.menuShown();
      const state = () => g.page.evaluate(() => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return {picture: quorvel.picture, ratio: window.devicePixelRatio,
                box: [r.left, r.top, r.width, r.height],
                rendering: getComputedStyle(c).imageRendering};
      });
      // width, height, ratio: device pixels for each of the program's pixels
      const sizes = [[1000, 700, 1, 2], [1280, 720, 1, 3], [1300, 1008, 1, 4], [1300, 1007, 1, 4],
                     [639, 528, 1, 1], [300, 200, 1, 1], [1280, 720, 1.25, 3], [1280, 720, 1.5, 4],
                     [1000, 700, 2, 5], [1366, 768, 1.25, 4], [400, 300, 3, 3], [800, 600, 1.75, 4]];
      for (const [w, h, ratio, scale] of sizes) {
        await g.page.setViewport({width: w, height: h, deviceScaleFactor: ratio});
        const where = 'a ' + w + ' x ' + h + ' window at ratio ' + ratio;
        // On whole device pixels, its size exactly the scale's.
        const whole = (v) => Math.abs(v - Math.round(v)) < 0.02;
        const fits = (t) => {
          const [x, y, bw, bh] = t.box.map((v) => v * ratio);
          return t.ratio === ratio && t.picture && t.picture.scale === scale &&
                 t.picture.ratio === ratio && whole(x) && whole(y) &&
                 Math.abs(bw - 320 * scale) < 0.02 && Math.abs(bh - 240 * scale) < 0.02;
        };
        let last = null;
        const s = await g.until('the picture at ' + scale + ' (' + 320 * scale + ' x ' +
                                240 * scale + ' device px, on whole pixels) in ' + where,
                                async () => { last = await state(); return fits(last) ? last : null; })
            .catch((e) => {
              throw new Failure(e.message + '; last ' + JSON.stringify(last) + ', in device px ' +
                                JSON.stringify(last.box.map((v) => (v * ratio).toFixed(3))));
            });
        check(s.rendering === 'pixelated' || s.rendering === 'crisp-edges',
              'image-rendering is ' + s.rendering);
      }
      for (const ratio of [1.25, 1.5]) {
        await g.page.setViewport({width: 1000, height: 700, deviceScaleFactor: ratio});
        await g.until('ratio ' + ratio, async () => (await state()).picture.ratio === ratio);
        await g.frames(2);
        const shown = await crispness(g);
        check(shown.off <= shown.total / 1000,
              'at ratio ' + ratio + ', ' + shown.off + ' of ' + shown.total +
              ' device pixels are not their game pixel\'s colour; first ' + JSON.stringify(shown.first));
      }
      await g.page.setViewport({width: 1000, height: 700, deviceScaleFactor: 1});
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
    });
  },

  // The page keeps the game's keys from the browser, and only those: the
  // browser's own shortcuts work. The sound notice shows until the first
  // key. After the Licences link has been clicked, Return reaches the game
  // and does not follow the link again.
  async 'keys'(server) {
    await withGame(server, async (g) => {
      await g.menuShown();
      const state = () => g.page.evaluate(() => ({
        notice: !document.getElementById('notice').hidden,
        scroll: [window.scrollX, window.scrollY], focus: document.activeElement.tagName}));
      check((await state()).notice, 'the sound notice does not show before any key');
      const kept = (key, code, mods = {}) => g.page.evaluate((k, c, m) => {
        const e = new KeyboardEvent('keydown', {key: k, code: c, bubbles: true, cancelable: true,
                                                ...m});
        document.body.dispatchEvent(e);
        return e.defaultPrevented;
      }, key, code, mods);
      const game = [['Tab', 'Tab'], [' ', 'Space'], ['ArrowDown', 'ArrowDown'], ['ArrowUp', 'ArrowUp'],
                    ['Enter', 'Enter'], ['Control', 'ControlLeft'], ['Alt', 'AltLeft'],
                    ['Escape', 'Escape']];
      for (const [key, code] of game)
        check(await kept(key, code), 'the page let the browser have the game key ' + code);
      const browser = [['F5', 'F5', {}], ['F11', 'F11', {}], ['F12', 'F12', {}],
                       ['r', 'KeyR', {ctrlKey: true}], ['l', 'KeyL', {ctrlKey: true}],
                       ['+', 'Equal', {ctrlKey: true}], ['-', 'Minus', {ctrlKey: true}],
                       ['0', 'Digit0', {ctrlKey: true}], ['I', 'KeyI', {ctrlKey: true, shiftKey: true}],
                       ['d', 'KeyD', {altKey: true}], ['F6', 'F6', {}], ['PageDown', 'PageDown', {}]];
      for (const [key, code, mods] of browser)
        check(!(await kept(key, code, mods)),
              'the page kept ' + JSON.stringify(mods) + ' ' + code + ' from the browser');
      const before = await state();
      for (const key of ['Tab', 'Space', 'ArrowDown', 'ArrowUp']) {
        await g.press(key);
        const s = await state();
        check(JSON.stringify(s.scroll) === JSON.stringify(before.scroll) && s.focus === before.focus,
              key + ' moved the page: scroll ' + JSON.stringify(s.scroll) + ' focus ' + s.focus +
              ', before ' + JSON.stringify(before.scroll) + ' ' + before.focus);
        await g.frames(2);
      }
      check(!(await state()).notice, 'the sound notice still shows after a key');
      // The link opens the notice in a page of its own; back on the game's
      // page, with the focus left on the link, Return starts a game.
      const pages = (await g.browser.pages()).length;
      await g.page.click('#footer a');
      await g.until('the licences in a new page',
                    async () => (await g.browser.pages()).length > pages);
      for (const p of await g.browser.pages())
        if (p !== g.page)
          await p.close();
      await g.page.bringToFront();
      await g.hold('Enter', 'the game to start after the link was clicked',
                   async () => (await g.count(EXITING_MENU)) >= 1);
      await g.frames(2);
      check((await g.browser.pages()).length === 1,
            'Return followed the link again: ' + (await g.browser.pages()).length + ' pages');
    });
  },

  // Down moves the highlight; Return on the first entry starts a game for
  // one player, in which the right paddle moves by itself.
  async 'menu-keys'(server) {
    await withGame(server, async (g) => {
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
    });
  },

  // Up moves the left paddle; Escape goes back to the menu.
  async 'game-keys'(server) {
    await withGame(server, async (g) => {
      await startOnePlayerGame(g);
      const top = paddleTop(await g.pixels(), 'left');
      await g.hold('ArrowUp', 'the left paddle above row ' + top, async () => {
        const t = paddleTop(await g.pixels(), 'left');
        return t >= 0 && t < top;
      });
      await g.hold('Escape', 'the menu again', async () => (await g.count(SHOWING)) >= 2);
      await g.menuShown(2);
      await compareWithDesktop(g, 'menu.png');
    });
  },

  // Left Ctrl chooses in the menu as Return does; in a game for two, Left
  // Alt moves the right paddle down and Space moves it up.
  async 'two-player-keys'(server) {
    await withGame(server, async (g) => {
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
    });
  },

  // Tab in the menu changes the ball the next game draws. Every pass of the
  // menu while Tab is held counts, so a press stops on any of the four
  // styles: some press among a few gives a ball other than the first one's.
  async 'ball-styles'(server) {
    await withGame(server, async (g) => {
      // The ball waits at its start place, 12 by 12, until it is served.
      const ball = async () => region(await g.pixels(), 154, 114, 12, 12);
      await startOnePlayerGame(g);
      const first = await ball();
      const PRESSES = 8;
      for (let n = 1; ; ++n) {
        check(n <= PRESSES, PRESSES + ' presses of Tab in the menu, and every game drew the ' +
              'ball as the first did');
        await g.hold('Escape', 'the menu again', async () => (await g.count(SHOWING)) > n);
        await g.menuShown(n + 1);
        const f = await g.flips();
        await g.hold('Tab', 'two menu frames', async () => (await g.flips()) >= f + 2);
        await g.hold('Enter', 'the game to start', async () => (await g.count(EXITING_MENU)) > n);
        await g.until('both paddles on the court', async () => {
          const p = await g.pixels();
          return paddleTop(p, 'left') >= 0 && paddleTop(p, 'right') >= 0;
        });
        if ((await ball()) !== first)
          break;
      }
    });
  },

  // A game left to the computer reaches the end screen and returns to the
  // menu.
  async 'whole-game'(server, report, site, shots) {
    const g = await Game.open(server);
    const shoot = (name) => shots && g.engine === 'chromium' ?
        g.page.screenshot({path: join(shots, name)}) : null;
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
      g.clean();
    } finally {
      await g.close();
    }
  },

  // While the page is hidden, and while another window has the focus, the
  // program's clock stands still: no time passes in the game, so the ball
  // does not move and no point is lost; back, the clock and the game run on
  // from where they were.
  async 'away'(server) {
    await withGame(server, async (g) => {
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
      for (const [way, set] of Object.entries(ways)) {
        const a = await clock();
        await set(true);
        await g.frames(2).catch(() => {});
        const ball = ballAt(await g.pixels());
        const b = await g.until('the page ' + way + ' for ' + AWAY_MS + ' ms', async () => {
          const c = await clock();
          return c.wall - a.wall >= AWAY_MS ? c : null;
        });
        const still = ballAt(await g.pixels());
        check(b.shown - a.shown < 150,
              way + ', the clock ran ' + (b.shown - a.shown).toFixed(0) + ' ms of ' +
              (b.wall - a.wall).toFixed(0) + ' ms');
        check(JSON.stringify(ball) === JSON.stringify(still),
              way + ', the ball moved from ' + JSON.stringify(ball) + ' to ' + JSON.stringify(still));
        await set(false);
        const f = await g.flips();
        await g.until('frames again', async () => (await g.flips()) > f + 10);
        const c = await clock();
        check(c.shown - b.shown > 0.5 * (c.wall - b.wall),
              'back from ' + way + ', the clock ran ' + (c.shown - b.shown).toFixed(0) + ' ms of ' +
              (c.wall - b.wall).toFixed(0));
        check((await g.count(SHOWING)) === 1, way + ': the game ended');
      }
    });
  },

  // The quit entry: status 0, the desktop's lines, nothing thrown into the
  // page; the page says the game has ended and offers another, which Tab
  // and Return reach.
  async 'quit'(server) {
    await withGame(server, async (g) => {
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

  // Web Audio gets a left hit on the left only, a right hit on the right
  // only, a wall bounce in the centre, and the menu's move sound, at
  // distance 100, quieter than its sample.
  async 'audio'(server) {
    await withGame(server, async (g) => {
      await g.menuShown();
      // Sound starts with a gesture; a click on the picture is one, and
      // moves nothing. The output may take a while to start (Firefox's
      // audio server): the case waits until it plays.
      await g.page.click('#canvas');
      await g.until('the audio output running', () => g.page.evaluate(
          () => quorvel.audioState === 'running' && window.quorvelAudioBlocks > 2));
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
      // The left paddle goes to where the ball will come, so that it hits
      // it: steered in the page, frame by frame, with the keys the page
      // gets (steerLeftPaddle), in both engines alike. When the computer
      // wins all the same, another game starts.
      await g.page.evaluate(steerLeftPaddle, {leftX: LEFT_PADDLE_X, top: BALL_TOP,
                                              bottom: BALL_BOTTOM, face: LEFT_PADDLE_FACE});
      await g.until('a left hit, a right hit and a wall bounce heard', async () => {
        const f = await found();
        if (f.left && f.right && f.centre)
          return true;
        const games = await g.count(EXITING_MENU);
        if ((await g.count(SHOWING)) > games) {
          await g.frames(2);
          await g.hold('Enter', 'another game', async () => (await g.count(EXITING_MENU)) > games);
        }
        return false;
      }, GAME_DEADLINE_MS).catch(async (e) => {
        throw new Failure(e.message + '; sounds heard in the game: ' +
                          JSON.stringify((await found()).all.slice(0, 20)));
      });
      await g.page.evaluate(() => clearInterval(window.quorvelSteering));
    });
  },

  // Where sound cannot start (chromium with its AudioContext held
  // suspended, Firefox with no audio server), each sound takes its length
  // in silence: the menu leaves after a move, a game starts and goes back
  // to the menu, and quit ends the program. In chromium, once sound is
  // allowed, it starts.
  async 'no-sound'(server) {
    await withGame(server, g0NoSound(), async (g) => {
      await g.menuShown();
      const state = await g.page.evaluate(() => quorvel.audioState);
      check(state === 'suspended', 'the AudioContext is ' + state + ', not suspended');
      const strip = (p, e) => region(p, MENU_ENTRY[e][0], MENU_ENTRY[e][1], 150, 16);
      const start = await g.pixels();
      await g.hold('ArrowDown', 'the highlight on the second entry',
                   async () => strip(await g.pixels(), 1) !== strip(start, 1));
      await g.frames(2);
      await g.hold('ArrowUp', 'the highlight back on the first entry',
                   async () => strip(await g.pixels(), 0) === strip(start, 0));
      await g.hold('Control', 'the menu to leave after the moves, in silence',
                   async () => (await g.count(EXITING_MENU)) >= 1);
      await g.until('both paddles on the court', async () => {
        const p = await g.pixels();
        return paddleTop(p, 'left') >= 0 && paddleTop(p, 'right') >= 0;
      });
      await g.hold('Escape', 'the menu again', async () => (await g.count(SHOWING)) >= 2);
      await g.menuShown(2);
      const sounds = () => g.page.evaluate(() => window.quorvelSounds.length);
      check((await sounds()) === 0, 'sound was heard while it could not start');
      if (g.engine === 'chromium') {
        await g.page.evaluate(() => window.quorvelAllowSound());
        await g.until('the AudioContext running', async () =>
          (await g.page.evaluate(() => quorvel.audioState)) === 'running');
        await g.hold('ArrowDown', 'the move sound, once sound is allowed',
                     async () => (await sounds()) >= 1);
        await g.frames(2);
        await g.hold('ArrowUp', 'the first entry', async () => (await sounds()) >= 2);
        await g.frames(2);
      }
      const menu = await g.pixels();
      await g.hold('ArrowUp', 'the highlight on the quit entry',
                   async () => strip(await g.pixels(), 2) !== strip(menu, 2));
      await g.hold('Enter', 'the program to end', async () => (await g.exitStatus()) !== undefined);
      const lines = await g.lines();
      check((await g.exitStatus()) === 0 && lines.slice(-2).join('|') === SHUT_DOWN + '|' + EXITING,
            'quit without sound: status ' + (await g.exitStatus()) + ', lines ' + JSON.stringify(lines));
    });
  },

  // A file missing from the data: the desktop's lines and status, and the
  // page shows the program's lines.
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
      await withGame(server, {without: row.without}, async (g) => {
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

  // What the page says when it cannot start, instead of a black page.
  async 'messages'(server, report, site) {
    const files = siteFiles(site);
    const rows = [
      // The page's preloads of its files fail from a file, as they must.
      {what: 'opened from a file', url: pathToFileURL(join(site, 'index.html')).href,
       says: ['cannot run from a file', './tools/web', 'any web server'], allowFailing: /^file:/},
      {what: 'a missing file', missing: files.data.name, allowFailing: new RegExp(files.data.name),
       says: ['Could not load ' + files.data.name, '404']},
      {what: 'no WebAssembly', before: [withoutWebAssembly], says: ['no WebAssembly']},
      // Firefox's WebDriver BiDi cannot turn JavaScript off.
      {what: 'JavaScript off', noScript: true, says: ['JavaScript', 'turned off'],
       engines: ['chromium']},
    ];
    for (const row of rows.filter((r) => !r.engines || r.engines.includes(ENGINE))) {
      server.without = new Set(row.missing ? [row.missing] : []);
      const g = await Game.open(server, {url: row.url, before: row.before, noLoad: true,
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
        server.without = new Set();
        await g.close();
      }
    }
  },

  // Load to the first menu frame, the main thread's busy share in the menu
  // and in a game, a game's frames per second, the sizes.
  async 'performance'(server, report, site) {
    await withGame(server, async (g) => {
      await g.menuShown();
      const first = await g.page.evaluate(() => quorvel.firstFlipMs);
      report.firstMenuFrameMs = first;
      report.menu = await quietestBusyShare(g, MEASURE_MS);
      await g.hold('Enter', 'the game to start', async () => (await g.count(EXITING_MENU)) >= 1);
      report.game = await quietestBusyShare(g, MEASURE_MS);
      // Every file the page loaded, as it came (gzipped where the server
      // has a gzip copy, as tools/web serves it), by the page's own count.
      report.sizes = await g.page.evaluate(() => {
        const out = {};
        for (const e of [...performance.getEntriesByType('navigation'),
                         ...performance.getEntriesByType('resource')])
          if (!e.name.includes('/desktop/'))
            out[new URL(e.name).pathname.slice(1) || 'index.html'] =
                {raw: e.decodedBodySize, sent: e.encodedBodySize};
        return out;
      });
      const total = Object.values(report.sizes).reduce((n, f) => n + f.sent, 0);
      for (const f of Object.values(siteFiles(site)))
        check(report.sizes[f.name], 'the page did not load ' + f.name + ': ' +
              JSON.stringify(Object.keys(report.sizes)));
      report.sizes.total = total;
      check(first < 1500, 'the first menu frame came ' + first + ' ms after the page began');
      check(report.menu.busy < 0.5, 'the menu kept the main thread busy ' +
            (100 * report.menu.busy).toFixed(1) + ' % of the time');
      check(report.game.busy < 0.1, 'a game kept the main thread busy ' +
            (100 * report.game.busy).toFixed(1) + ' % of the time (' + ENGINE + ')');
      // The menu, which never waits, flips once a frame of the browser's (60
      // a second, fewer on a busy machine), never more.
      check(report.menu.flipsPerSecond > 20 && report.menu.flipsPerSecond < 62,
            'the menu showed ' + report.menu.flipsPerSecond.toFixed(1) + ' frames a second');
      // A frame lasts at least 30 ms: up to 33 a second.
      check(report.game.flipsPerSecond > 25 && report.game.flipsPerSecond < 34,
            'a game showed ' + report.game.flipsPerSecond.toFixed(1) + ' frames a second');
      check(total < TOTAL_GZIP_LIMIT, 'the page loads ' + total + ' bytes gzipped: ' +
            JSON.stringify(report.sizes));
    });
  },

  // On puppeteer's "Fast 3G" the page shows its progress within half a
  // second of its first response, and the menu's first frame comes
  // (chromium only: network throttling).
  async 'slow-network'(server, report) {
    await withGame(server, {noLoad: true}, async (g) => {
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
      report.fast3g = {progressAfterPageStartMs: t.progress - t.page,
                       progressAfterResponseMs: t.progress - t.response,
                       pageAfterResponseMs: t.page - t.response, firstMenuFrameMs: t.first};
      check(t.progress - t.page < 500,
            'the progress showed ' + (t.progress - t.page).toFixed(0) + ' ms after the page began: ' +
            JSON.stringify(t));
      check(t.first < FAST_3G_LIMIT_MS, 'on Fast 3G the first menu frame came after ' +
            t.first.toFixed(0) + ' ms');
    });
  },
};

// The cases of the page's own controls: touch, gamepads, full screen,
// offline play (device_cases.mjs).
Object.assign(CASES, deviceCases({Game, Failure, check, paddleTop, region, MENU_ENTRY, SHOWING,
                                  EXITING_MENU, STEP_DEADLINE_MS, PAGE_DEADLINE_MS, siteFiles}));

// The cases as CTest runs them: ENGINE.CASE, every case in both engines but
// those only chromium's protocol can run.
const ENGINES = ['chromium', 'firefox'];
function caseNames() {
  return ENGINES.flatMap((e) => Object.keys(CASES).filter(
      (c) => e === 'chromium' || !CHROMIUM_ONLY[c]).map((c) => e + '.' + c));
}

// The engine of the case running.
let ENGINE = 'chromium';

function g0NoSound() {
  return ENGINE === 'firefox' ? {noAudioServer: true} : {before: [holdSoundSuspended]};
}

// Checks every device pixel of the picture on the screen against the
// program's pixel it shows: a screenshot at the device's resolution, read
// in the page.
async function crispness(g) {
  const shot = await g.page.screenshot({encoding: 'base64'});
  return g.page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const img = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                        {colorSpaceConversion: 'none'});
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const {scale, x, y} = quorvel.picture;
    const screen = ctx.getImageData(x, y, 320 * scale, 240 * scale).data;
    const game = document.getElementById('canvas').getContext('2d').getImageData(0, 0, 320, 240).data;
    let off = 0, first = null;
    const W = 320 * scale;
    for (let Y = 0; Y < 240 * scale; ++Y)
      for (let X = 0; X < W; ++X) {
        const i = (Y * W + X) * 4;
        const j = (Math.floor(Y / scale) * 320 + Math.floor(X / scale)) * 4;
        const d = Math.max(Math.abs(screen[i] - game[j]), Math.abs(screen[i + 1] - game[j + 1]),
                           Math.abs(screen[i + 2] - game[j + 2]));
        if (d > 8) {
          ++off;
          if (!first)
            first = {X, Y, screen: [screen[i], screen[i + 1], screen[i + 2]],
                     game: [game[j], game[j + 1], game[j + 2]], shot: [img.width, img.height]};
        }
      }
    return {off, total: W * 240 * scale, first};
  }, shot);
}

async function main() {
  const a = args();
  if (a.list) {
    for (const name of caseNames())
      console.log(name);
    return;
  }
  check(a.site && existsSync(join(a.site, 'index.html')), 'no built page in "' + a.site + '"');
  const names = a.cases.length === 0 || a.cases.includes('all') ? caseNames() : a.cases;
  const server = await serve(resolve(a.site));
  const report = {};
  let failed = 0;
  for (const name of names) {
    const t0 = Date.now();
    try {
      const [engine, c] = name.split('.');
      check(ENGINES.includes(engine) && CASES[c], 'no case named ' + name + ' (ENGINE.CASE)');
      check(engine === 'chromium' || !CHROMIUM_ONLY[c],
            c + ' runs in chromium only: it needs ' + CHROMIUM_ONLY[c]);
      ENGINE = engine;
      report.engine = engine;
      await CASES[c](server, report, resolve(a.site), a.shots && resolve(a.shots));
      console.log('PASS ' + name + ' (' + ((Date.now() - t0) / 1000).toFixed(1) + ' s)');
    } catch (e) {
      ++failed;
      console.log('FAIL ' + name + ': ' + (e instanceof Failure ? e.message : e.stack));
    }
  }
  server.close();
  if (Object.keys(report).length > 1) {
    console.log('report ' + JSON.stringify(report));
    if (a.report)
      writeFileSync(a.report, JSON.stringify(report, null, 1) + '\n');
  }
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.log('FAIL ' + e.message); process.exit(1); });
