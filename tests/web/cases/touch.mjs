// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The touch controls (web/touch.js): the game played with touch alone on
// emulated phones and tablets, the picture's scale beside the controls,
// the menu's help readable beside them, and the delay from a touch to the
// paddle's move.
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {EXITING_MENU, Failure, Game, ROOT, SCANCODE, check, placedText} from '../harness.mjs';
import {paddleTop} from '../pixels.mjs';

// The emulated devices, the whole device pixels per game pixel the
// picture must reach on each beside the controls (393 x 851 at 3 device
// pixels per CSS pixel: 3 in portrait, 4 in landscape), and the narrowest
// the menu's help may be there, in CSS px (none on a phone upright, where
// it has the room between the buttons).
const DEVICES = [
  {name: 'Pixel 5', scale: 3, helpMin: 0},
  {name: 'Pixel 5 landscape', scale: 4, helpMin: 240},
  {name: 'iPad Mini', scale: 4, helpMin: 240},
  {name: 'iPad Mini landscape', scale: 5, helpMin: 240},
  {name: 'iPad landscape', scale: 5, helpMin: 240},
];
// The most lines the menu's help may take where it has a minimum width.
const HELP_LINES_MAX = 2;
// What it must not cover.
const HELP_CLEAR_OF = ['#canvas', '#controls button', '#footer', '#footer a', '#notice span'];

// The controls each screen shows, by their names.
const MENU_CONTROLS = ['Up', 'Down', 'Select', 'Ball style'];
const GAME1_CONTROLS = ['Left paddle up', 'Left paddle down', 'Back'];
const GAME2_CONTROLS = [...GAME1_CONTROLS, 'Right paddle up', 'Right paddle down'];

// How many times each delay is measured; the middle one is reported.
const DELAY_TIMES = 5;
// The most the page's controls may add to the page, gzipped.
const ADDED_GZIP_MAX = 20 * 1024;
// The files they add (the icons are the generator's, counted apart), and
// the style sheet, which the built page carries inline (as in web/).
const ADDED_FILES = ['held.js', 'touch.js', 'gamepad.js', 'fullscreen.js', 'help.js',
                     'offline.js', 'sw.js', 'manifest.webmanifest'];
const ADDED_INLINE = ['touch.css'];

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


async function shownAre(g, want, where) {
  const have = Object.keys(await controls(g)).filter((n) => n !== 'Full screen');
  check(JSON.stringify([...have].sort()) === JSON.stringify([...want].sort()),
        where + ': the controls shown are ' + JSON.stringify(have) + ', not ' +
        JSON.stringify(want));
}

// Touches the control called name and holds it until cond holds.
async function touchHold(g, name, what, cond) {
  const b = (await controls(g))[name];
  check(b, 'no control "' + name + '" shows (screen ' + (await g.screen()) + ')');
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
  check(b, 'no control "' + name + '" shows (screen ' + (await g.screen()) + ')');
  await g.page.touchscreen.tap(b.x + b.w / 2, b.y + b.h / 2);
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

// The menu's help shows whole, in the window, covering neither the
// picture nor the controls nor the footer, and where the device has a
// minimum for it, at least that wide on a line or two.
async function helpReadable(g, device) {
  let last = null;
  const faults = () => {
    const bad = [];
    if (!last.shown || last.cut)
      bad.push(last.shown ? 'is cut off' : 'does not show');
    if (last.over.length > 0)
      bad.push('covers ' + last.over.join(', '));
    if (device.helpMin && (last.box[2] < device.helpMin || last.lines > HELP_LINES_MAX))
      bad.push('is ' + last.box[2] + ' px wide on ' + last.lines + ' lines (want at least ' +
               device.helpMin + ' px on at most ' + HELP_LINES_MAX + ')');
    return bad;
  };
  await g.until(device.name + ': the menu\'s help readable', async () => {
    last = await placedText(g, '#tap-help', HELP_CLEAR_OF);
    return faults().length === 0;
  }).catch((e) => {
    throw new Failure(device.name + ': the menu\'s help ' + faults().join(', ') + ' (' +
                      JSON.stringify(last) + '; ' + e.message + ')');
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


// One device, touch alone: the menu, a game for one moved by the
// controls, Back, a game for two with both paddles held at once, quit.
async function playByTouch(run, device) {
  const g = await Game.open(run, {device: device.name});
  const where = device.name;
  try {
    await g.menuShown();
    g.firstMenu = await g.pixels();
    await g.until('the menu screen', async () => (await g.screen()) === 'menu');
    await touchReady(g, where);
    await shownAre(g, MENU_CONTROLS, where + ', the menu');
    const l = await layout(g);
    check(l.touch, where + ': the page did not take the device for one with touch');
    check(l.bad.length === 0, where + ': ' + l.bad.join(', ') + '; the picture at ' +
          JSON.stringify(l.canvas));
    run.report.scale = {...run.report.scale, [where]: l.scale};
    check(l.scale === device.scale && l.scaleY === device.scale,
          where + ': the picture at ' + l.scale + ' x ' + l.scaleY + ' device pixels a game ' +
          'pixel (want ' + device.scale + '); ' + JSON.stringify(l));
    check(/Up and Down/.test(l.tapHelp) && /Select/.test(l.tapHelp),
          where + ': the menu says what to tap: "' + l.tapHelp + '"');
    await helpReadable(g, device);
    check(/tap/.test(l.notice), where + ': the sound notice: "' + l.notice + '"');

    // Ball style holds Tab while touched.
    await touchHold(g, 'Ball style', 'Tab held', () => g.page.evaluate(
        (tab) => quorvel.held().includes(tab), SCANCODE.Tab));

    await tap(g, 'Down');
    await g.moved('the highlight on the second entry', 1);
    await tap(g, 'Up');
    await g.moved('the highlight on the first entry', 0);
    await tap(g, 'Select');
    await g.until('a game for one', async () => (await g.screen()) === 'game1');
    check((await g.count(EXITING_MENU)) === 1, where + ': the menu did not end once');
    await shownAre(g, GAME1_CONTROLS, where + ', a game for one');
    check((await layout(g)).bad.length === 0, where + ', a game: ' + (await layout(g)).bad);
    const one = await g.court();
    await touchHold(g, 'Left paddle up', 'the left paddle above row ' + one.l,
                    async () => { const t = await g.paddle('left'); return t >= 0 && t < one.l; });
    const up = await g.paddle('left');
    await touchHold(g, 'Left paddle down', 'the left paddle below row ' + up,
                    async () => (await g.paddle('left')) > up);
    await tap(g, 'Back');
    await g.menuShown(2);
    await g.until('the menu screen again', async () => (await g.screen()) === 'menu');

    await tap(g, 'Down');
    await g.moved('the highlight on the two-player entry', 1);
    await tap(g, 'Select');
    await g.until('a game for two', async () => (await g.screen()) === 'game2');
    await shownAre(g, GAME2_CONTROLS, where + ', a game for two');
    check((await layout(g)).bad.length === 0, where + ', a game for two: ' +
          (await layout(g)).bad);
    const two = await g.court();
    // Two fingers at once: the left paddle up, the right one down, both
    // moving on for as long as both are held: once both have moved, each
    // moves again (or stands at the end of its track, rows 7 and 187), not
    // just the one the last finger holds.
    const c = await controls(g);
    const at = (n) => [c[n].x + c[n].w / 2, c[n].y + c[n].h / 2];
    const first = await g.page.touchscreen.touchStart(...at('Left paddle up'));
    const second = await g.page.touchscreen.touchStart(...at('Right paddle down'));
    const TOP = 7, BOTTOM = 187;
    try {
      const rows = async () => {
        const p = await g.pixels();
        return {lt: paddleTop(p, 'left'), rt: paddleTop(p, 'right')};
      };
      const moved = await g.until('the left paddle above row ' + two.l + ' and the right below row ' +
                    two.r + ' with both held', async () => {
        const r = await rows();
        return r.lt >= 0 && r.lt < two.l && r.rt > two.r ? r : null;
      });
      let last = moved;
      await g.until('both paddles to move on from rows ' + moved.lt + ' and ' + moved.rt +
                    ' with both fingers still held', async () => {
        last = await rows();
        return last.lt >= 0 && (last.lt < moved.lt || last.lt === TOP) &&
          (last.rt > moved.rt || last.rt === BOTTOM);
      }).catch((e) => {
        throw new Failure(where + ': with two fingers held, the paddles stood at rows ' +
                          last.lt + ' and ' + last.rt + ' (' + e.message + ')');
      });
    } finally {
      await second.end();
      await first.end();
    }
    await tap(g, 'Back');
    await g.menuShown(3);

    // Up from the first entry is the last: quit.
    await tap(g, 'Up');
    await g.moved('the highlight on the quit entry', 2);
    await tap(g, 'Select');
    await g.until('the program to end', async () => (await g.exitStatus()) !== undefined);
    check((await g.exitStatus()) === 0, where + ': exit status ' + (await g.exitStatus()));
    await g.until('the end screen', async () => (await g.screen()) === 'ended');
    await shownAre(g, [], where + ', after the end');
  } finally {
    await g.close();
  }
}

export const cases = {
  async 'touch-phone'(run) {
    await playByTouch(run, DEVICES[0]);
  },

  async 'touch-phone-landscape'(run) {
    await playByTouch(run, DEVICES[1]);
  },

  async 'touch-tablet'(run) {
    await playByTouch(run, DEVICES[2]);
    // The tablets turned: the layout, the scale and the menu's help follow.
    for (const device of DEVICES.slice(3)) {
      const g = await Game.open(run, {device: device.name});
      try {
        await g.menuShown();
        await touchReady(g, device.name);
        const l = await layout(g);
        run.report.scale = {...run.report.scale, [device.name]: l.scale};
        check(l.bad.length === 0 && l.scale === device.scale,
              device.name + ': ' + JSON.stringify(l) + ' (want the scale ' + device.scale + ')');
        await helpReadable(g, device);
      } finally {
        await g.close();
      }
    }
  },

  // From the control's touch, and from the key's press, to the first frame
  // where the paddle has moved; with the sizes the controls add.
  async 'touch-delay'(run) {
    const g = await Game.open(run, {device: DEVICES[0].name});
    try {
      await g.menuShown();
      await tap(g, 'Select');
      await g.until('a game for one', async () => (await g.screen()) === 'game1');
      await g.court();
      // Watches in the page: from the first pointer or key down to the
      // first frame with the left paddle elsewhere.
      const watch = () => g.page.evaluate(() => {
        const top = () => quorvelReaders.paddleTop(quorvelReaders.canvasPixels(), 'left');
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
      run.report.delay = {touch: sum(touch), key: sum(key)};
      let raw = 0, gzip = 0;
      for (const path of [...ADDED_FILES.map((f) => join(run.site, f)),
                          ...ADDED_INLINE.map((f) => join(ROOT, 'web', f))]) {
        const bytes = readFileSync(path);
        raw += bytes.length;
        gzip += gzipSync(bytes, {level: 9}).length;
      }
      run.report.added = {raw, gzip, files: ADDED_FILES.length + ADDED_INLINE.length};
      check(run.report.delay.touch.frames <= run.report.delay.key.frames + 1,
            'a touch moved the paddle ' + run.report.delay.touch.frames + ' frames after it, a ' +
            'key ' + run.report.delay.key.frames + ': ' + JSON.stringify(run.report.delay));
      check(gzip <= ADDED_GZIP_MAX, 'the controls, the manifest and the worker add ' + gzip +
            ' bytes gzipped (at most ' + ADDED_GZIP_MAX + ')');
    } finally {
      await g.close();
    }
  },
};

// A measurement: one engine is enough.
export const chromiumOnly = {'touch-delay': 'a measurement: one engine is enough'};
