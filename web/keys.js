// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The keys. While the game runs, the keys it plays with go to it and to
// nothing else: the browser neither scrolls, nor moves the focus, nor
// follows a focused link with them, wherever the player clicked. Every
// other key is the browser's own (reload, full screen, developer tools,
// zoom, the address bar): the game never sees it, so it cannot cancel it.
// Once the game has ended, every key is the page's (keysToPage).

// The game's keys by their place on the keyboard (KeyboardEvent.code): the
// moves, the choose keys, the menu's Tab, the second player's keys, Escape.
const GAME_KEYS = new Set(['ArrowUp', 'ArrowDown', 'Enter', 'ControlLeft', 'Tab', 'AltLeft',
                           'Space', 'Escape']);

let keysToGame = true;

// From now on every key is the page's.
export function keysToPage() {
  keysToGame = false;
}

function routeKey(event) {
  if (!keysToGame)
    return;
  if (GAME_KEYS.has(event.code))
    event.preventDefault();
  else
    event.stopImmediatePropagation();
}
for (const type of ['keydown', 'keyup', 'keypress'])
  window.addEventListener(type, routeKey, true);
