// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The keys: the page keeps the game's keys from the browser and only those;
// the menu's keys, a game's keys for one and for two players, Escape back
// to the menu, and Tab's ball styles.
import {EXITING_MENU, GAME_DEADLINE_MS, SHOWING, check, compareWithDesktop, startOnePlayerGame,
        withGame} from '../harness.mjs';
import {menuStrip, paddleTop, region} from '../pixels.mjs';

export const cases = {
  // The page keeps the game's keys from the browser, and only those: the
  // browser's own shortcuts work. The sound notice shows until the first
  // key. After the Licences link has been clicked, Return reaches the game
  // and does not follow the link again.
  async 'keys'(run) {
    await withGame(run, async (g) => {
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
  async 'menu-keys'(run) {
    await withGame(run, async (g) => {
      await g.menuShown();
      const start = await g.pixels();
      await g.hold('ArrowDown', 'the highlight on the second entry',
                   async () => menuStrip(await g.pixels(), 1) !== menuStrip(start, 1));
      const moved = await g.pixels();
      check(menuStrip(moved, 0) !== menuStrip(start, 0), 'the first entry kept its highlight');
      await g.frames(2);
      await g.hold('ArrowUp', 'the highlight back on the first entry',
                   async () => menuStrip(await g.pixels(), 0) === menuStrip(start, 0));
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
  async 'game-keys'(run) {
    await withGame(run, async (g) => {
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
  async 'two-player-keys'(run) {
    await withGame(run, async (g) => {
      await g.menuShown();
      const strip = (p) => menuStrip(p, 1);
      const start = strip(await g.pixels());
      await g.hold('ArrowDown', 'the highlight on the game for two',
                   async () => strip(await g.pixels()) !== start);
      await g.frames(2);
      await g.hold('ControlLeft', 'the game for two to start',
                   async () => (await g.count(EXITING_MENU)) >= 1);
      await g.court();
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
  async 'ball-styles'(run) {
    await withGame(run, async (g) => {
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
        await g.court();
        if ((await ball()) !== first)
          break;
      }
    });
  },
};
