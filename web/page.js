// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The page around the web build: the picture scaled by whole numbers, the
// keys kept from the page, the notice until sound may start, and the page
// shown once the program has ended.
'use strict';

// The program's picture; it is scaled up by the largest whole number that
// fits the window below the notice line and above the footer line, never
// down.
const PICTURE_W = 320;
const PICTURE_H = 240;

const canvas = document.getElementById('canvas');
const notice = document.getElementById('notice');
const statusBox = document.getElementById('status');

// Every line the program prints, for the console and for tests.
const printed = [];

// The room is the stage's box: the window less the two lines, and less the
// touch controls' band where they show (web/touch.css).
const stage = document.getElementById('stage');
function fit() {
  const scale = Math.max(1, Math.floor(Math.min(stage.clientWidth / PICTURE_W,
                                                stage.clientHeight / PICTURE_H)));
  canvas.style.width = PICTURE_W * scale + 'px';
  canvas.style.height = PICTURE_H * scale + 'px';
}
window.addEventListener('resize', fit);
new ResizeObserver(fit).observe(stage);
fit();

// Keys the game plays with that a browser would use to scroll the page or
// move the focus: the page keeps them for the game.
const KEPT_KEYS = new Set(['Tab', ' ', 'Spacebar', 'ArrowUp', 'ArrowDown', 'ArrowLeft',
                           'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End', 'Backspace']);
function keep(event) {
  if (KEPT_KEYS.has(event.key) || event.code === 'Space' || event.code === 'Tab')
    event.preventDefault();
}
window.addEventListener('keydown', keep, true);
window.addEventListener('keyup', keep, true);

// Browsers let sound start only after the player has pressed a key or
// clicked; the program's audio resumes on that first gesture.
function soundAllowed() {
  notice.hidden = true;
  window.removeEventListener('keydown', soundAllowed, true);
  window.removeEventListener('pointerdown', soundAllowed, true);
}
window.addEventListener('keydown', soundAllowed, true);
window.addEventListener('pointerdown', soundAllowed, true);

function ended(status) {
  canvas.hidden = true;
  notice.hidden = true;
  statusBox.hidden = false;
  statusBox.textContent = '';
  const line = document.createElement('div');
  line.textContent = status === 0 ? 'The game has ended.'
                                  : 'The game stopped with an error (status ' + status + ').';
  const again = document.createElement('button');
  again.textContent = 'Play again';
  again.addEventListener('click', () => window.location.reload());
  statusBox.append(line, again);
  document.title = 'Quorvel';
  window.quorvelExit = status;
  window.dispatchEvent(new CustomEvent('quorvel:exit', {detail: status}));
}

var Module = {
  canvas: canvas,
  // Each line also tells the page's controls which screen is on (web/held.js).
  print: (text) => {
    printed.push(text);
    console.log(text);
    window.dispatchEvent(new CustomEvent('quorvel:line', {detail: text}));
  },
  printErr: (text) => { console.warn(text); },
  // Files to leave out of the program's data, for tests of a missing asset.
  preRun: [() => {
    for (const path of (window.quorvelWithout || []))
      FS.unlink(path);
  }],
  onExit: ended,
  quorvelPrinted: printed,
};
window.addEventListener('error', (e) => { window.quorvelError = String(e.message); });
