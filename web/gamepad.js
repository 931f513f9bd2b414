// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Gamepads, by the Gamepad API's standard mapping, hold the game's keys
// (web/held.js): the D-pad or the left stick moves (the highlight in the
// menu, the left paddle in a game); A or Start chooses (Return); X or Y
// cycles the ball style (Tab); B or Back is Escape. In a two-player game
// the second pad steers the right paddle (Space up, Left Alt down). The pads
// are read each time the program reads its keys, so a pad is as quick as the
// keyboard, and a pad that goes away simply holds nothing any more.
import {KEY, addSource, screen as currentScreen} from './held.js';

// The standard mapping's buttons and axes.
const BUTTON = {A: 0, B: 1, X: 2, Y: 3, BACK: 8, START: 9, UP: 12, DOWN: 13};
const STICK_Y = 1;
// How far the stick must lean, of its whole travel, to count as held.
const STICK_HELD = 0.5;

// The player each pad is, by its index: the first pad seen is the first
// player, the next the second. A pad keeps its place while connected, so
// unplugging the first pad does not hand its paddle to the second.
const players = new Map();

function pads() {
  try {
    return Array.from(navigator.getGamepads ? navigator.getGamepads() : []);
  } catch (e) {
    return []; // a page that may not use gamepads
  }
}

function held() {
  // A pad without the standard mapping is read as if it had it: most
  // put their face buttons and D-pad in the same places.
  const connected = pads().filter((p) => p && p.connected);
  const present = new Set(connected.map((p) => p.index));
  for (const index of [...players.keys()])
    if (!present.has(index))
      players.delete(index);
  for (const pad of connected)
    if (!players.has(pad.index)) {
      let free = 0;
      while ([...players.values()].includes(free))
        ++free;
      players.set(pad.index, free);
    }

  const screen = currentScreen();
  const keys = [];
  for (const pad of connected) {
    const down = (b) => pad.buttons[b] !== undefined && pad.buttons[b].pressed;
    const stick = pad.axes[STICK_Y] || 0;
    const up = down(BUTTON.UP) || stick <= -STICK_HELD;
    const dn = down(BUTTON.DOWN) || stick >= STICK_HELD;
    const player = players.get(pad.index);
    if (screen === 'game2' && player === 1) {
      if (up) keys.push(KEY.Space);
      if (dn) keys.push(KEY.LeftAlt);
    } else if (player === 0 || screen === 'menu') {
      if (up) keys.push(KEY.Up);
      if (dn) keys.push(KEY.Down);
    }
    if (down(BUTTON.A) || down(BUTTON.START)) keys.push(KEY.Return);
    if (down(BUTTON.X) || down(BUTTON.Y)) keys.push(KEY.Tab);
    if (down(BUTTON.B) || down(BUTTON.BACK)) keys.push(KEY.Escape);
  }
  return keys;
}
addSource(held);
