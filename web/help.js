// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Both players' keys, on the footer's line beside the picture (hidden where
// the touch controls show, web/touch.css), and how Escape works in full
// screen.
import {ESCAPE_IN_FULL_SCREEN} from './fullscreen.js';

const KEYS = [['Left player', 'Up / Down'], ['Right player', 'Space / Left Alt'],
              ['Back to the menu', 'Esc'], ['Ball style', 'Tab'], ['Choose', 'Return / Left Ctrl']];
// How Escape works in full screen, where the browser takes it too
// (web/fullscreen.js).
if (ESCAPE_IN_FULL_SCREEN)
  KEYS.push(['In full screen', ESCAPE_IN_FULL_SCREEN]);
// A landmark of its own, as every part of the page is.
const help = document.createElement('aside');
help.id = 'keys';
help.setAttribute('aria-label', 'Keys');
for (const [what, keys] of KEYS) {
  const item = document.createElement('span');
  const k = document.createElement('kbd');
  k.textContent = keys;
  item.append(what + ': ', k);
  help.append(item);
}
document.getElementById('footer').before(help);
