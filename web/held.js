// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The keys the page's own controls hold (web/touch.js, web/gamepad.js) and
// the screen the program is on. The program reads the keys it knows through
// the web layer (platform/web/pagekeys.cpp asks for them), as SDL2
// scancodes, the keyboard's own: a control is a key, nothing more.
//
// The screen comes from what the program does: its printed lines ("Showing
// menu now", "Exiting menu.") and, after the menu, its own numPlayers
// (platform/web/screen.cpp). It is written on <body data-screen>: "start", "menu",
// "game1", "game2", "leaving" (the quit entry) or "ended".
import {hooks} from './hooks.js';

// SDL2 scancodes (USB HID usages) of the keys the game plays with.
export const KEY = {Return: 40, Escape: 41, Tab: 43, Space: 44, Down: 81, Up: 82, LeftAlt: 226};

const sources = [];  // functions that each give the scancodes they hold now
const watchers = []; // functions told of each new screen
let current = 'start';

function setScreen(name) {
  if (name === current)
    return;
  current = name;
  document.body.dataset.screen = name;
  for (const w of watchers)
    w(name);
}
document.body.dataset.screen = current;

window.addEventListener('quorvel:line', (e) => {
  if (e.detail === 'Showing menu now') {
    setScreen('menu');
  } else if (e.detail === 'Exiting menu.') {
    // The line is printed inside the program; its state is read once it
    // has given the browser control again, unless it has ended by then.
    setTimeout(() => {
      if (current === 'ended')
        return;
      const m = globalThis.Module;
      const players = m && typeof m._webPlayers === 'function' ? m._webPlayers() : 0;
      setScreen(players === 1 ? 'game1' : players === 2 ? 'game2' : 'leaving');
    });
  }
});
window.addEventListener('quorvel:exit', () => setScreen('ended'));

// Every key the page's controls hold now.
function held() {
  const keys = [];
  for (const s of sources)
    keys.push(...s());
  return keys;
}
// What the program asks (platform/web/pagekeys.cpp).
globalThis.quorvelHeld = held;
hooks.held = held;

// Adds a source of held keys: a function that returns their scancodes.
export function addSource(source) {
  sources.push(source);
}

// Calls fn with the name of every screen the program moves to.
export function watchScreen(fn) {
  watchers.push(fn);
}

// The screen the program is on now.
export function screen() {
  return current;
}
