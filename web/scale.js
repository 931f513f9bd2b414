// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The picture's scale. Each of the program's pixels becomes the same whole
// number of device pixels (devicePixelRatio: the screen's own ratio times
// the browser's zoom), the largest that fits the room the page gives the
// picture (#room: the window, less what controls of the page's own take
// beside it), never less than one; and the picture starts on a whole device
// pixel. So it stays crisp at every ratio, 1.25 and 1.5 as well as 1, 2 and
// 3. The lines over it (the sound notice, the footer) take none of the room.
'use strict';

const PICTURE_W = 320;
const PICTURE_H = 240;
// A room a rounding error short of a whole scale still takes it.
const FIT_SLACK = 1e-6;

// What the last fit chose, in device pixels: the scale, the picture's top
// left corner in the window, and the ratio it was chosen for.
window.quorvelPicture = null;

function quorvelFit() {
  const room = document.getElementById('room');
  const canvas = document.getElementById('canvas');
  const ratio = window.devicePixelRatio || 1;
  const box = room.getBoundingClientRect();
  const scale = Math.max(1, Math.floor(Math.min(box.width * ratio / PICTURE_W,
                                                box.height * ratio / PICTURE_H) + FIT_SLACK));
  const w = PICTURE_W * scale;
  const h = PICTURE_H * scale;
  const x = Math.round(box.left * ratio) + Math.max(0, Math.floor((box.width * ratio - w) / 2));
  const y = Math.round(box.top * ratio) + Math.max(0, Math.floor((box.height * ratio - h) / 2));
  canvas.style.width = w / ratio + 'px';
  canvas.style.height = h / ratio + 'px';
  canvas.style.left = x / ratio - box.left + 'px';
  canvas.style.top = y / ratio - box.top + 'px';
  window.quorvelPicture = {scale, x, y, ratio};
}

// Fitted again whenever the room changes size (the window, or the page's
// controls), and whenever the ratio changes (zoom, another screen), which
// need not change the room's size in CSS pixels.
(() => {
  const room = document.getElementById('room');
  if (typeof ResizeObserver === 'function')
    new ResizeObserver(quorvelFit).observe(room);
  window.addEventListener('resize', quorvelFit);
  const watchRatio = () => {
    const query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', () => {
      quorvelFit();
      watchRatio();
    }, {once: true});
  };
  watchRatio();
  quorvelFit();
})();
