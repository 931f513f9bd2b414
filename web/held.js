// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The keys the page's own controls hold (web/touch.js, web/gamepad.js) and
// the screen the program is on. The program reads the keys it knows through
// the web layer (platform/web/pagekeys.cpp asks heldKeys), as SDL2
// scancodes, the keyboard's own: a control is a key, nothing more.
//
// The screen is the program's to say (platform/web/screen.cpp, through the
// page's loader: showScreen), and the end is the page's. It is written on
// <body data-screen>: "start", "menu", "game1", "game2", "leaving" (the quit
// entry) or "ended".
import {hooks} from './hooks.js';

// SDL2 scancodes (USB HID usages) of the keys the game plays with.
export const KEY = {Return: 40, Escape: 41, Tab: 43, Space: 44, Down: 81, Up: 82, LeftAlt: 226};

const sources = [];  // functions that each give the scancodes they hold now
const watchers = []; // functions told of each new screen
let current = 'start';

// The program is on another screen now.
export function showScreen(name) {
  if (name === current)
    return;
  current = name;
  document.body.dataset.screen = name;
  for (const w of watchers)
    w(name);
}
document.body.dataset.screen = current;

// Every key the page's controls hold now.
export function heldKeys() {
  const keys = [];
  for (const s of sources)
    keys.push(...s());
  return keys;
}
hooks.held = heldKeys;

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
