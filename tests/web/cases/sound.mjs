// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Sound: each effect placed as the desktop build places it, heard through
// Web Audio (the harness taps it), and the game played in silence where
// sound cannot start.
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {EXITING, EXITING_MENU, Failure, GAME_DEADLINE_MS, ROOT, SHOWING, SHUT_DOWN, check,
        withGame} from '../harness.mjs';
import {menuStrip} from '../pixels.mjs';

// Put in the page by the audio case: every few milliseconds the ball and
// the left paddle are found in the canvas (by the harness's picture reader,
// put in the page as quorvelReaders), and Up or Down is held, as key events
// to the page, to bring the paddle where the ball will meet it.
function steerLeftPaddle() {
  const STEER_MS = 10;
  // The rows of the paddle's middle, from its top, where it meets the ball.
  const MIDDLE = [17, 33];
  const read = window.quorvelReaders;
  const keys = {ArrowUp: 'ArrowUp', ArrowDown: 'ArrowDown'};
  let held = null;
  let before = null;
  const send = (type, code) => window.dispatchEvent(new KeyboardEvent(type, {
    key: keys[code], code, keyCode: code === 'ArrowUp' ? 38 : 40, bubbles: true,
    cancelable: true}));
  window.quorvelSteering = setInterval(() => {
    const d = read.canvasPixels();
    const paddle = read.paddleTop(d, 'left');
    const ball = read.ballAt(d);
    if (ball && before && ball.x === before.x)
      return; // the same frame again: keep what is held
    let want = null;
    const land = ball && before && paddle >= 0 ? read.landingRow(before, ball) : null;
    if (land !== null)
      want = land < paddle + MIDDLE[0] ? 'ArrowUp' : land > paddle + MIDDLE[1] ? 'ArrowDown' : null;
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

// Put in the page before it loads: the AudioContext held suspended, as a
// browser that blocks sound holds it; quorvelAllowSound() lets it start.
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

// Where sound cannot start: chromium with its AudioContext held suspended,
// Firefox with no audio server.
const withoutSound = (engine) => engine === 'firefox' ? {noAudioServer: true}
                                                      : {before: [holdSoundSuspended]};

export const cases = {
  // Web Audio gets a left hit on the left only, a right hit on the right
  // only, a wall bounce in the centre, and the menu's move sound, at
  // distance 100, quieter than its sample.
  async 'audio'(run) {
    await withGame(run, async (g) => {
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
      await g.page.evaluate(steerLeftPaddle);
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
  async 'no-sound'(run) {
    await withGame(run, withoutSound(run.engine), async (g) => {
      await g.menuShown();
      const state = await g.page.evaluate(() => quorvel.audioState);
      check(state === 'suspended', 'the AudioContext is ' + state + ', not suspended');
      const start = await g.pixels();
      await g.hold('ArrowDown', 'the highlight on the second entry',
                   async () => menuStrip(await g.pixels(), 1) !== menuStrip(start, 1));
      await g.frames(2);
      await g.hold('ArrowUp', 'the highlight back on the first entry',
                   async () => menuStrip(await g.pixels(), 0) === menuStrip(start, 0));
      await g.hold('Control', 'the menu to leave after the moves, in silence',
                   async () => (await g.count(EXITING_MENU)) >= 1);
      await g.court();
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
                   async () => menuStrip(await g.pixels(), 2) !== menuStrip(menu, 2));
      await g.hold('Enter', 'the program to end', async () => (await g.exitStatus()) !== undefined);
      const lines = await g.lines();
      check((await g.exitStatus()) === 0 && lines.slice(-2).join('|') === SHUT_DOWN + '|' + EXITING,
            'quit without sound: status ' + (await g.exitStatus()) + ', lines ' + JSON.stringify(lines));
    });
  },
};
