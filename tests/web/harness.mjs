// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The browser cases' one harness: the deadlines, the program's lines, the
// static server, the browsers (Debian's chromium and firefox-esr, headless,
// driven by puppeteer-core), and Game, one page of the game with its output,
// its pixels and its errors. A case gets a run (`run`: the engine, the
// server, the site, the report it may add to) and opens its games through
// it; nothing here holds state between cases.
import {readFileSync, mkdtempSync, rmSync, existsSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {spawn} from 'node:child_process';
import {tmpdir} from 'node:os';
import {join, dirname, extname, resolve} from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';
import {IN_PAGE, SCREEN_W, SCREEN_H, paddleTop, menuStrip} from './pixels.mjs';

const HERE = dirname(fileURLToPath(import.meta.url));
export const ROOT = resolve(HERE, '..', '..');
// puppeteer-core as package-lock.json pins it, installed by tests/web/run
// outside the source tree (QUORVEL_NODE_MODULES names the folder); loaded
// only when a case runs (node keeps it once loaded).
export function loadPuppeteer() {
  const modules = process.env.QUORVEL_NODE_MODULES || join(HERE, 'node_modules');
  return createRequire(join(modules, 'x.js'))('puppeteer-core');
}

// Generous deadlines: everything is polled for, nothing waits a fixed time
// for its own sake.
export const PAGE_DEADLINE_MS = 30000;    // the page loads and shows the menu
export const STEP_DEADLINE_MS = 15000;    // a key press is acted on
export const GAME_DEADLINE_MS = 240000;   // a game left to the computer ends
const POLL_MS = 20;
// How long the audio server has to end when asked, before it is killed.
const PULSE_STOP_MS = 5000;

// SDL2 scancodes of the game's keys, as the page's controls hold them.
export const SCANCODE = {Return: 40, Escape: 41, Tab: 43, Space: 44, Down: 81, Up: 82,
                         LeftAlt: 226};

// The lines the program prints, as it names them once (src/lines.h, one
// definition a line; a line of another form is an error). The page's mixer
// is built against SDL_mixer 1.2.12's header.
function programLines() {
  const path = join(ROOT, 'src', 'lines.h');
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
export const LINES = programLines();
export const MIXER_LINE = LINES.kMixerLinePrefix + '1.2.12';
export const SHOWING = LINES.kShowingMenu;
export const EXITING_MENU = LINES.kExitingMenu;
export const SHUT_DOWN = LINES.kShutDown;
export const EXITING = LINES.kExiting;
export const NO_PNG = LINES.kNoPng;
export const START_FAILED = LINES.kStartFailed;

// SDL2 and SDL 1.2 round an alpha blend differently by at most this much.
export const BLEND_ROUNDING = 3;

export class Failure extends Error {}
export function check(ok, what) {
  if (!ok)
    throw new Failure(what);
}

// A static server for the site on a port the system picks, as tools/web
// serves it: the gzip copy to a client that accepts it; the desktop
// build's screenshots are under /desktop/. A case may leave files out
// (server.without, names), and spoil a file (server.spoil, name to how):
// {short: true} sends its first half as if it were all of it, {drop: true}
// promises the whole and closes the connection halfway, {type} sends it as
// another type. A spoilt file goes uncompressed.
export function serve(site) {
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
    const spoil = server.spoil.get(path.slice(1));
    if (!spoil && /\bgzip\b/.test(req.headers['accept-encoding'] || '') &&
        existsSync(file + '.gz')) {
      body = readFileSync(file + '.gz');
      headers['Content-Encoding'] = 'gzip';
    }
    if (spoil && spoil.type)
      headers['Content-Type'] = spoil.type;
    const half = body.subarray(0, body.length >> 1);
    if (spoil && spoil.short)
      body = half;
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    if (spoil && spoil.drop) {
      res.write(half, () => res.destroy());
      return;
    }
    res.end(body);
  });
  server.without = new Set();
  server.spoil = new Map();
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

// The program's files as the built page names them (packaging/web/site.py).
export function siteFiles(site) {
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

export class Game {
  // options: without (files left out of the data), device (one of
  // puppeteer's KnownDevices, emulated from the start), before (functions,
  // or one, put in the page before it loads), url (another address than
  // server's), noLoad (the case loads it), allowFailing (URLs that may
  // fail), noAudioServer (Firefox without one), flags (more for chromium),
  // prefs (more for Firefox).
  static async open(run, options = {}) {
    const g = new Game();
    g.engine = run.engine;
    Object.assign(g, await launch(run.engine, options));
    try {
      await g.load(run.server, options);
    } catch (e) {
      await g.close();
      throw e;
    }
    return g;
  }

  async load(server, options) {
    const g = this;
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
    await g.page.evaluateOnNewDocument(IN_PAGE);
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
    return this.page.evaluate(() => (window.quorvel ? quorvel.printed : []));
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

  // A paddle's top row now ('left' or 'right'), or -1.
  async paddle(side) {
    return paddleTop(await this.pixels(), side);
  }

  // Both paddles' top rows once both are on the court: {l, r}.
  court() {
    return this.until('both paddles on the court', async () => {
      const p = await this.pixels();
      const l = paddleTop(p, 'left'), r = paddleTop(p, 'right');
      return l >= 0 && r >= 0 ? {l, r} : null;
    });
  }

  // The screen the page says the program is on (<body data-screen>).
  screen() {
    return this.page.evaluate(() => document.body.dataset.screen);
  }

  // Whether the menu's highlight is on an entry: each entry's strip against
  // the first menu frame's, where the first entry is lit and the others not.
  async highlightOn(entry) {
    if (!this.firstMenu)
      this.firstMenu = await this.pixels();
    const p = await this.pixels();
    return [0, 1, 2].every((e) => (menuStrip(p, e) === menuStrip(this.firstMenu, e)) ===
                                  (e === entry ? entry === 0 : e !== 0));
  }

  // The menu takes a move again only after a pass without one: a press as
  // short as a tap waits for two frames after the move it made.
  async moved(what, entry) {
    await this.until(what, () => this.highlightOn(entry));
    await this.frames(2);
  }

  flips() {
    return this.page.evaluate(() => (window.quorvel ? quorvel.flips : 0));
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

// A browser of the run's engine with no page of the game (options as
// Game.open's: flags, prefs, noAudioServer), given to `body`, and closed
// however the body ends.
export async function withBrowser(run, options, body) {
  const b = await launch(run.engine, options);
  try {
    return await body(b.browser);
  } finally {
    await b.browser.close().catch(() => {});
    if (b.pulse)
      await b.pulse.stop();
    rmSync(b.profile, {recursive: true, force: true});
  }
}

// A case's game: opened (with Game.open's options, if given), given to
// `body`, its page then found clean of errors, and closed however the body
// ends.
export async function withGame(run, options, body) {
  if (body === undefined)
    [options, body] = [{}, options];
  const g = await Game.open(run, options);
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
export async function differenceFromDesktop(g, name) {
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

export async function compareWithDesktop(g, name) {
  const d = await differenceFromDesktop(g, name);
  check(d.worst <= BLEND_ROUNDING,
        'the page differs from the desktop ' + name + ' by up to ' + d.worst + ' in ' +
        d.differing + ' colour values; first at ' + JSON.stringify(d.first));
  return d;
}

export async function startOnePlayerGame(g) {
  await g.menuShown();
  await g.hold('Enter', 'the game to start', async () => (await g.count(EXITING_MENU)) >= 1);
  // The court is drawn: both paddles are on the screen.
  return g.court();
}

// Where a piece of the page's text shows now (a selector), as a player
// reads it: its box in CSS px, whether it is drawn at all, its font's size,
// its lines (and the keys, <kbd>, broken over two), whether any of it is
// cut off by its box or the window, and which of the shown boxes named by
// `others` (selectors: the picture, the footer, the controls) it overlaps.
export function placedText(g, selector, others) {
  return g.page.evaluate((sel, names) => {
    const e = document.querySelector(sel);
    if (!e)
      return {shown: false, box: null, over: [], broken: [], text: ''};
    const r = e.getBoundingClientRect();
    // The lines its words are set on: the tops of its text's boxes.
    const lines = (node) => {
      const tops = [];
      const walk = document.createTreeWalker(node, NodeFilter.SHOW_TEXT);
      for (let t = walk.nextNode(); t; t = walk.nextNode()) {
        const range = document.createRange();
        range.selectNodeContents(t);
        for (const q of range.getClientRects())
          if (q.width > 0 && !tops.some((top) => Math.abs(top - q.top) < 3))
            tops.push(q.top);
      }
      return tops.length;
    };
    const over = [];
    for (const name of names)
      for (const b of document.querySelectorAll(name)) {
        const q = b.getBoundingClientRect();
        if (b.getClientRects().length > 0 && q.width > 0 &&
            r.x < q.right && r.right > q.x && r.y < q.bottom && r.bottom > q.y)
          over.push(name + (b.getAttribute('aria-label') ? ' "' + b.getAttribute('aria-label') +
                                                          '"' : ''));
      }
    const style = getComputedStyle(e);
    const round = (v) => Math.round(v * 100) / 100;
    return {shown: e.getClientRects().length > 0 && style.visibility === 'visible' &&
              r.width > 1 && r.height > 1,
            box: [r.x, r.y, r.width, r.height].map(round), fontPx: parseFloat(style.fontSize),
            lines: lines(e), over, text: e.textContent,
            broken: [...e.querySelectorAll('kbd')].filter((k) => lines(k) > 1)
              .map((k) => k.textContent),
            cut: e.scrollWidth > e.clientWidth || e.scrollHeight > e.clientHeight ||
              r.x < 0 || r.y < 0 || r.right > innerWidth || r.bottom > innerHeight};
  }, selector, others);
}

// The main thread's busy share over a stretch of wall-clock time, with the
// flips made: the program's own share, measured in the page (the platform
// times it from each resume to its next wait: platform/web/browser.cpp), in
// both engines; and in chromium the whole of the thread's work besides
