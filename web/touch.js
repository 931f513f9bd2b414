// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// On-screen controls for a device with touch: buttons beside the picture,
// each holding one of the game's keys while a finger is on it (web/held.js).
// Which buttons show follows the program's screen (<body data-screen>): the
// menu's, a game's, and the right paddle's only in a game for two. Any
// number of fingers at once: two players can share a tablet. A finger that
// slides from one button to another moves its key with it; a tap shorter
// than a frame is still seen by the program once.
//
// The buttons take a band of the window (web/touch.css: below the picture
// in portrait, a column each side in landscape); the page's scaling fits
// the picture in what the band leaves of the stage (web/scale.js).
import {KEY, addSource, watchScreen} from './held.js';
import {placeBeside} from './scale.js';

// Each control: its name (aria-label), what it shows, the key it holds,
// where it sits and on which screens.
const CONTROLS = [
  ['Up', '\u25b2', KEY.Up, 'left', 'menu'],
  ['Down', '\u25bc', KEY.Down, 'left', 'menu'],
  ['Select', 'Select', KEY.Return, 'right', 'menu'],
  ['Ball style', 'Ball style', KEY.Tab, 'right', 'menu'],
  ['Left paddle up', '\u25b2', KEY.Up, 'left', 'game1 game2'],
  ['Left paddle down', '\u25bc', KEY.Down, 'left', 'game1 game2'],
  ['Back', 'Back', KEY.Escape, 'middle', 'game1 game2'],
  ['Right paddle up', '\u25b2', KEY.Space, 'right', 'game2'],
  ['Right paddle down', '\u25bc', KEY.LeftAlt, 'right', 'game2'],
];
// What the menu picture says with keys, said with the buttons.
const TAP_HELP = 'Up and Down choose, Select starts; Ball style changes the ball.';
// The room kept between that help and the picture or the window's edges,
// and the narrowest it may be set beside the picture, in CSS px: a line
// or two, where the column it has otherwise breaks it into four.
const TAP_HELP_GAP = 8;
const TAP_HELP_MIN = 240;

// A landmark of its own, as every part of the page is.
const panel = document.createElement('aside');
panel.id = 'controls';
panel.setAttribute('aria-label', 'Touch controls');
const groups = {};
for (const where of ['left', 'middle', 'right']) {
  groups[where] = document.createElement('div');
  groups[where].className = where;
  panel.append(groups[where]);
}
const keyOf = new Map();
for (const [name, text, key, where, screens] of CONTROLS) {
  const b = document.createElement('button');
  b.type = 'button';
  b.setAttribute('aria-label', name);
  b.textContent = text;
  b.dataset.on = screens;
  b.tabIndex = -1; // the keyboard plays with its own keys
  keyOf.set(b, key);
  groups[where].append(b);
}
const help = document.createElement('div');
help.id = 'tap-help';
help.dataset.on = 'menu';
help.textContent = TAP_HELP;
groups.middle.append(help);

const touching = new Map(); // pointer id -> the button under it, or null
const unread = new Set();   // keys pressed since the program last read them

const shown = (b) => b.offsetParent !== null;
function buttonAt(x, y) {
  const el = document.elementFromPoint(x, y);
  const b = el && el.closest('#controls button');
  return b && shown(b) ? b : null;
}
function mark() {
  const held = new Set(touching.values());
  for (const b of keyOf.keys())
    b.classList.toggle('held', held.has(b));
}
function put(id, b) {
  if (b && touching.get(id) !== b)
    unread.add(keyOf.get(b));
  touching.set(id, b);
  mark();
}
function lift(e) {
  touching.delete(e.pointerId);
  mark();
}
panel.addEventListener('pointerdown', (e) => {
  e.preventDefault();
  put(e.pointerId, buttonAt(e.clientX, e.clientY));
});
panel.addEventListener('pointermove', (e) => {
  if (touching.has(e.pointerId))
    put(e.pointerId, buttonAt(e.clientX, e.clientY));
});
panel.addEventListener('pointerup', lift);
panel.addEventListener('pointercancel', lift);
panel.addEventListener('contextmenu', (e) => e.preventDefault());
// Touches on the controls are the game's: no scrolling, zooming or mouse
// events made from them. This is done here and not with "touch-action:
// none", with which chromium holds the page's timers back for 100 ms after
// each touch (it waits for a gesture), and so the program's frames.
const own = (e) => e.preventDefault();
panel.addEventListener('touchstart', own, {passive: false});
panel.addEventListener('touchmove', own, {passive: false});

addSource(() => {
  const keys = new Set(unread);
  unread.clear();
  for (const b of touching.values())
    if (b)
      keys.add(keyOf.get(b));
  return [...keys];
});
// A new screen has new buttons: fingers on the old ones hold nothing.
watchScreen(() => {
  touching.clear();
  mark();
});

function useTouch() {
  if (document.body.classList.contains('touch'))
    return;
  document.body.classList.add('touch');
  const notice = document.querySelector('#notice span') || document.getElementById('notice');
  if (notice)
    notice.textContent = 'Sound starts with your first tap.';
}
(document.getElementById('page') || document.body).append(panel);
// In landscape, the menu's help goes under the picture, or over it, where
// it has the picture's width to itself; else it stays in the controls'
// right column (web/touch.css).
const stage = document.getElementById('stage');
const landscape = window.matchMedia('(orientation: landscape)');
placeBeside(help, (picture) => {
  if (!landscape.matches || !document.body.classList.contains('touch'))
    return [];
  const room = stage.getBoundingClientRect();
  const footer = document.getElementById('footer').getBoundingClientRect();
  const across = {left: room.left + TAP_HELP_GAP, align: 0.5, minWidth: TAP_HELP_MIN};
  return [{name: 'below', top: picture.bottom, bottom: room.bottom,
           right: Math.min(room.right, footer.left) - TAP_HELP_GAP, ...across},
          {name: 'above', top: room.top, bottom: picture.top, right: room.right - TAP_HELP_GAP,
           ...across}];
}, 'column');
if (navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches)
  useTouch();
window.addEventListener('touchstart', useTouch, {capture: true, passive: true});
window.addEventListener('pointerdown', (e) => {
  if (e.pointerType === 'touch')
    useTouch();
}, true);
