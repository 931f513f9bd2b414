// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The page's other controls: gamepads (web/gamepad.js), stand-ins for them
// put in the page, beside the keyboard; the full-screen button
// (web/fullscreen.js) with what the key help says of Escape there; the key
// help (web/help.js): its keys, where it shows in the windows a desktop
// player has, and the size of the footer's targets.
import {Failure, Game, SCANCODE, SHOWING, check, placedText, withGame} from '../harness.mjs';
import {paddleTop} from '../pixels.mjs';

// The least width and height of a target a player clicks or taps.
const MIN_TARGET_PX = 24;

// The windows a desktop player has: width and height in CSS px, the
// device pixel ratio, the scale the page gives the picture there (the
// largest that fits), and whether the picture leaves the key help room
// beside or below it. A 1920 x 1080 screen in full screen, in a maximised
// browser (the picture at 4 reaches the footer's line) and a little
// shorter (at 3); the usual laptop and desktop screens, one at 125 %; a
// small window and narrow ones; and one the picture fills.
const WINDOWS = [
  [1920, 1080, 1, 4, true], [1920, 969, 1, 4, true], [1920, 955, 1, 3, true],
  [1280, 720, 1, 3, true], [1366, 768, 1, 3, true], [1440, 900, 1, 3, true],
  [1536, 730, 1.25, 3, true], [2560, 1440, 1, 6, true], [800, 600, 1, 2, true],
  [480, 640, 1, 1, true], [340, 600, 1, 1, true], [1024, 768, 1, 3, false],
];
// The narrowest the key help may be, in CSS px, and its smallest font: a
// column as narrow as the touch controls' (112 px) breaks its lines.
const HELP_MIN_PX = 130;
const HELP_FONT_MIN_PX = 12;
// What it names, each with its keys.
const HELP_ENTRIES = ['Left player: Up / Down', 'Right player: Space / Left Alt',
                      'Back to the menu: Esc', 'Ball style: Tab', 'Choose: Return / Left Ctrl'];
// What it must not cover.
const HELP_CLEAR_OF = ['#canvas', '#footer', '#footer a', '#fullscreen', '#notice span'];

// The standard mapping's buttons.
const PAD = {A: 0, B: 1, X: 2, Y: 3, BACK: 8, START: 9, UP: 12, DOWN: 13};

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

// Put in the page before it loads: every set of keys the page asks the
// browser to keep (the Keyboard Lock API), in window.quorvelLocked.
function recordKeyboardLock() {
  const k = navigator.keyboard;
  window.quorvelLocked = [];
  if (!k || !k.lock)
    return;
  const lock = k.lock.bind(k);
  k.lock = (keys) => {
    window.quorvelLocked.push(keys ? [...keys] : null);
    return lock(keys);
  };
}

export const cases = {
  // Stand-in gamepads: the menu, the paddle, Escape, two pads, a pad
  // unplugged in a game; the keyboard beside them.
  async 'gamepad'(run) {
    const g = await Game.open(run, {before: standInPads});
    try {
      await g.menuShown();
      g.firstMenu = await g.pixels();
      await setPad(g, 0, {});
      await g.until('the page reading the pads', () => g.page.evaluate(
          () => window.quorvelPadReads > 2));
      // The D-pad and the stick move the highlight.
      await padPress(g, 0, PAD.DOWN);
      await g.moved('the highlight on the second entry', 1);
      await g.frames(2);
      await padHold(g, 0, {axes: [0, -1, 0, 0]}, 'the highlight on the first entry',
                    () => g.highlightOn(0));
      await padPress(g, 0, PAD.A);
      await g.until('a game for one', async () => (await g.screen()) === 'game1');
      const one = await g.court();
      await padHold(g, 0, {axes: [0, -0.9, 0, 0]}, 'the left paddle above row ' + one.l,
                    async () => { const t = await g.paddle('left'); return t >= 0 && t < one.l; });
      const up = await g.paddle('left');
      await padHold(g, 0, {buttons: [PAD.DOWN]}, 'the left paddle below row ' + up,
                    async () => (await g.paddle('left')) > up);
      await padPress(g, 0, PAD.B);
      await g.menuShown(2);

      // Two pads: the second steers the right paddle in a game for two.
      await setPad(g, 1, {});
      await padPress(g, 1, PAD.DOWN);
      await g.moved('the highlight on the two-player entry', 1);
      await padPress(g, 0, PAD.START);
      await g.until('a game for two', async () => (await g.screen()) === 'game2');
      const two = await g.court();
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
      const r0 = await g.paddle('right');
      await padHold(g, 1, {buttons: [PAD.UP]}, 'the right paddle above row ' + r0,
                    async () => { const t = await g.paddle('right'); return t >= 0 && t < r0; });
      const l0 = await g.paddle('left');
      await g.hold('ArrowDown', 'the left paddle below row ' + l0,
                   async () => (await g.paddle('left')) > l0);
      // Plugged in again, it is the left paddle's again.
      await setPad(g, 0, {});
      const l1 = await g.paddle('left');
      await padHold(g, 0, {buttons: [PAD.UP]}, 'the left paddle above row ' + l1,
                    async () => { const t = await g.paddle('left'); return t >= 0 && t < l1; });
      check((await g.screen()) === 'game2' && (await g.count(SHOWING)) === 2,
            'the game did not go on through the pads coming and going: screen ' +
            (await g.screen()) + ', lines ' + JSON.stringify(await g.lines()));
      await padPress(g, 1, PAD.BACK);
      await g.menuShown(3);
      // X cycles the ball style: it holds Tab.
      await padHold(g, 0, {buttons: [PAD.X]}, 'Tab held', () => g.page.evaluate(
          (tab) => quorvel.held().includes(tab), SCANCODE.Tab));
    } finally {
      await g.close();
    }
  },

  // The key help names Left Ctrl, which chooses in the menu as Return
  // does; the footer's targets, the "Full screen" button (where the
  // browser has full screen: chromium) and the Licences link, are at least
  // 24 x 24 CSS pixels; the page describes itself for search engines.
  async 'key-help'(run) {
    await withGame(run, async (g) => {
      await g.menuShown();
      const seen = await g.page.evaluate(() => {
        const box = (e) => {
          if (!e || e.offsetParent === null)
            return null;
          const r = e.getBoundingClientRect();
          return [r.width, r.height];
        };
        const k = document.getElementById('keys');
        const d = document.querySelector('meta[name="description"]');
        return {help: k && k.offsetParent !== null ? k.textContent : '',
                button: box(document.getElementById('fullscreen')),
                link: box(document.querySelector('#footer a[href="licences.html"]')),
                description: d ? d.content : ''};
      });
      // What a search engine shows of a page: a line or two.
      check(/Quorvel/.test(seen.description) && seen.description.length >= 50 &&
            seen.description.length <= 160,
            'the page describes itself as "' + seen.description + '" (' +
            seen.description.length + ' characters; want 50 to 160 naming Quorvel)');
      check(/Choose: Return \/ Left Ctrl/.test(seen.help),
            'the key help says "' + seen.help + '", not that Return or Left Ctrl chooses');
      const targets = [['the Licences link', seen.link]];
      if (g.engine === 'chromium')
        targets.push(['the "Full screen" button', seen.button]);
      for (const [what, b] of targets)
        check(b && b[0] >= MIN_TARGET_PX && b[1] >= MIN_TARGET_PX,
              what + ' is ' + (b ? b.join(' x ') + ' CSS px' : 'not shown') + ', not at least ' +
              MIN_TARGET_PX + ' x ' + MIN_TARGET_PX);

      // In each window, the picture as the page scales it, the help whole
      // beside or below it, with the full-screen tip where the button
      // shows, covering neither the picture nor the footer.
      for (const [w, h, ratio, scale, room] of WINDOWS) {
        await g.page.setViewport({width: w, height: h, deviceScaleFactor: ratio});
        const where = 'a ' + w + ' x ' + h + ' window at ratio ' + ratio;
        let last = null;
        const faults = () => {
          const {picture, canvas, help, button} = last;
          const bad = [];
          if (!picture || picture.scale !== scale || picture.ratio !== ratio)
            bad.push('the picture at ' + JSON.stringify(picture) + ', not at ' + scale);
          // The picture in the middle of the window.
          else if (Math.abs(canvas[0] * 2 + canvas[2] - w) > 2 ||
                   Math.abs(canvas[1] * 2 + canvas[3] - h) > 2)
            bad.push('the picture at ' + JSON.stringify(canvas) + ', off the middle');
          for (const entry of HELP_ENTRIES)
            if (!help.text.includes(entry))
              bad.push('the help does not say "' + entry + '"');
          if (button && !/In full screen: (hold Esc to leave|Esc leaves it first)/.test(help.text))
            bad.push('the help does not say how Escape works in full screen');
          if (help.over.length > 0 && help.shown)
            bad.push('the help covers ' + help.over.join(', '));
          if (!room)
            return help.shown ? bad.concat('the help shows with no room for it') : bad;
          if (!help.shown)
            bad.push('the help does not show');
          if (help.cut)
            bad.push('the help is cut off');
          if (help.box[2] < HELP_MIN_PX || help.fontPx < HELP_FONT_MIN_PX)
            bad.push('the help is ' + help.box[2] + ' px wide in ' + help.fontPx + ' px type ' +
                     '(want at least ' + HELP_MIN_PX + ' and ' + HELP_FONT_MIN_PX + ')');
          if (help.broken.length > 0)
            bad.push('the help breaks ' + JSON.stringify(help.broken) + ' over lines');
          return bad;
        };
        await g.until('the key help ' + (room ? 'whole beside the picture' : 'hidden') + ' in ' +
                      where, async () => {
          last = await g.page.evaluate(() => {
            const r = document.getElementById('canvas').getBoundingClientRect();
            const b = document.getElementById('fullscreen');
            return {picture: quorvel.picture, canvas: [r.x, r.y, r.width, r.height],
                    button: !!b && b.getClientRects().length > 0};
          });
          last.help = await placedText(g, '#keys', HELP_CLEAR_OF);
          return faults().length === 0;
        }).catch((e) => {
          throw new Failure('in ' + where + ': ' + faults().join('; ') + ' (' +
                            JSON.stringify(last) + '; ' + e.message + ')');
        });
      }
    });
  },

  // The full-screen button: the page on the whole screen, the picture
  // scaled by a whole number; in a game there, a short press of Escape is
  // the game's (the page keeps Escape from the browser: the menu comes back
  // and full screen stays); leaving full screen gives the page back as it
  // was. On a tablet, where the button stays in full screen, the same
  // button leaves it.
  async 'fullscreen'(run) {
    const g = await Game.open(run, {before: recordKeyboardLock});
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
      await g.hold('Enter', 'a game in full screen', async () => (await g.count(SHOWING)) === 1 &&
                   (await g.screen()) === 'game1');
      await g.hold('Escape', 'the menu again', async () => (await g.count(SHOWING)) === 2);
      await g.frames(2);
      const after = await look();
      check(after.full, 'a short press of Escape in a game left full screen: ' +
            JSON.stringify(after));
      // Headless chromium leaves full screen on no key the protocol sends,
      // so that Escape stays the game's in a real one is read from what the
      // page asked the browser to keep.
      const locked = await g.page.evaluate(() => window.quorvelLocked);
      check(locked.some((keys) => keys && keys.includes('Escape')),
            'in full screen the page kept no Escape from the browser: ' + JSON.stringify(locked));
      // Escape held is the browser's own way out, which headless chromium
      // does not take from the protocol's keys: the page leaves instead.
      await g.page.evaluate(() => document.exitFullscreen());
      await g.until('the page as it was', async () => {
        const s = await look();
        return !s.full && s.w === before.w && s.h === before.h && s.footer === before.footer;
      });
    } finally {
      await g.close();
    }

    const t = await Game.open(run, {device: 'iPad Mini'});
    try {
      await t.menuShown();
      await t.page.touchscreen.tap(2, 2);
      await t.until('the touch controls', () => t.page.evaluate(
          () => document.body.classList.contains('touch')));
      const tapButton = async (label) => {
        const b = await t.page.evaluate(() => {
          const r = document.getElementById('fullscreen').getBoundingClientRect();
          return {x: r.x + r.width / 2, y: r.y + r.height / 2, w: r.width,
                  text: document.getElementById('fullscreen').textContent};
        });
        check(b.w > 0 && b.text === label, 'on a tablet the button shows "' + b.text +
              '" (' + b.w + ' px wide), not "' + label + '"');
        await t.page.touchscreen.tap(b.x, b.y);
      };
      // Full screen, once the page has taken the change in (the button's
      // label follows).
      const full = () => t.page.evaluate(() => document.fullscreenElement !== null &&
        document.getElementById('fullscreen').textContent === 'Leave full screen');
      await tapButton('Full screen');
      await t.until('full screen on a tablet', full);
      await tapButton('Leave full screen');
      await t.until('full screen left by its button', () => t.page.evaluate(
          () => document.fullscreenElement === null));
    } finally {
      await t.close();
    }
  },
};

// Headless Firefox has no full screen.
export const chromiumOnly = {fullscreen: 'full screen, which headless Firefox does not have'};
