// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Both players' keys, and how Escape works in full screen: beside the
// picture, where a player sees them, never over it (hidden where the touch
// controls show, web/touch.css).
import {ESCAPE_IN_FULL_SCREEN} from './fullscreen.js';
import {placeBeside} from './scale.js';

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
const footer = document.getElementById('footer');
footer.before(help);

// The room kept between the help and the window's edges, the picture and
// the footer, in CSS px.
const GAP = 8;
// The narrowest the help may be set in a column beside the picture, in
// CSS px: its longest line at the column's size (web/touch.css).
const COLUMN_MIN = 136;
// Where it goes, the first that holds it: on the footer's line and above
// it, left of the footer (one line where the window is wide, more where
// it is narrow and the picture leaves room below it); else over the whole
// width between the picture and the footer's line; else in a column left
// of the picture, beside its middle. Where none holds it (a window the
// picture fills), it does not show.
placeBeside(help, (picture) => {
  const f = footer.getBoundingClientRect();
  return [
    {name: 'line', left: GAP, right: f.left - GAP, top: picture.bottom, bottom: innerHeight,
     align: 1, minWidth: COLUMN_MIN},
    {name: 'below', left: GAP, right: innerWidth - GAP, top: picture.bottom, bottom: f.top,
     align: 1, minWidth: COLUMN_MIN},
    {name: 'column', left: GAP, right: picture.left - GAP, top: GAP, bottom: innerHeight - GAP,
     align: 0.5, minWidth: COLUMN_MIN},
  ];
}, 'none');
