// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The picture: the menu and the end screen as the desktop build draws them,
// the page's whole-number scale at every device pixel ratio with no blur,
// and a whole game left to the computer.
import {join} from 'node:path';
import {BLEND_ROUNDING, EXITING_MENU, Failure, GAME_DEADLINE_MS, MIXER_LINE, SHOWING, check,
        compareWithDesktop, differenceFromDesktop, startOnePlayerGame, withGame} from '../harness.mjs';
import {ballAt} from '../pixels.mjs';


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

export const cases = {
  // The first menu frame matches the desktop build's screenshot.
  async 'menu-matches-desktop'(run) {
    await withGame(run, async (g) => {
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
  async 'scale'(run) {
    await withGame(run, async (g) => {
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
      for (const name of ['SDL2', 'SDL2_image', 'SDL2_mixer', 'libpng',
                          'zlib', 'The emscripten runtime', 'Px IBM VGA8', 'Quorvel'])
        check(notice.text.includes('<h2>' + name), notice.link + ' has no section on ' + name);
      // The page draws the score from glyphs drawn beforehand: it links no
      // font library.
      for (const name of ['SDL2_ttf', 'FreeType'])
        check(!notice.text.includes('<h2>' + name), notice.link + ' names ' + name);
    });
  },

  // A game left to the computer reaches the end screen and returns to the
  // menu.
  async 'whole-game'(run) {
    await withGame(run, async (g) => {
      const shoot = (name) => run.shots && g.engine === 'chromium' ?
          g.page.screenshot({path: join(run.shots, name)}) : null;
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
    });
  },
};
