// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The picture's scale. Each of the program's pixels becomes the same whole
// number of device pixels (devicePixelRatio: the screen's own ratio times
// the browser's zoom), the largest that fits the room the page gives the
// picture (#stage: the window, less the band the touch controls take,
// web/touch.css), never less than one; and the picture starts on a whole device
// pixel. So it stays crisp at every ratio, 1.25 and 1.5 as well as 1, 2 and
// 3. The lines over it (the sound notice, the footer) take none of the room.
//
// Text beside the picture (the key help, web/help.js; the touch controls'
// help, web/touch.js) is placed here too, after every fit, in the room the
// picture leaves (placeBeside).
import {hooks} from './hooks.js';

const PICTURE_W = 320;
const PICTURE_H = 240;
// A room a rounding error short of a whole scale still takes it.
const FIT_SLACK = 1e-6;
// How far, in device pixels, the picture may move from the room's middle
// to start where a CSS pixel starts too (at a ratio of 1.25, every fifth
// device pixel): a browser places an element there exactly, and may blend
// the picture's edge rows elsewhere.
const ALIGN_REACH = 8;
// How often the ratio is looked at where the browser does not say it changed.
const RATIO_LOOK_MS = 500;

const room = document.getElementById('stage');
const canvas = document.getElementById('canvas');

// Where the picture starts along one side, in device pixels: as near the
// middle of the room's span as a whole CSS pixel allows.
function pictureStart(from, span, size, ratio) {
  const origin = Math.round(from * ratio);
  const middle = origin + Math.max(0, Math.floor((span * ratio - size) / 2));
  for (let d = 0; d <= ALIGN_REACH && middle - d >= origin; ++d) {
    const css = (middle - d) / ratio;
    if (Math.abs(css - Math.round(css)) < FIT_SLACK)
      return middle - d;
  }
  return middle;
}

// What the last fit chose, in device pixels: the scale, the picture's top
// left corner in the window, and the ratio it was chosen for.
let picture = null;
// Who is told of each fit.
const told = [];

// Calls f after every fit from now on, and at once if the picture has
// been fitted already.
function onFit(f) {
  told.push(f);
  if (picture)
    f();
}

function fit() {
  const ratio = window.devicePixelRatio || 1;
  const box = room.getBoundingClientRect();
  const scale = Math.max(1, Math.floor(Math.min(box.width * ratio / PICTURE_W,
                                                box.height * ratio / PICTURE_H) + FIT_SLACK));
  const w = PICTURE_W * scale;
  const h = PICTURE_H * scale;
  const x = pictureStart(box.left, box.width, w, ratio);
  const y = pictureStart(box.top, box.height, h, ratio);
  canvas.style.width = w / ratio + 'px';
  canvas.style.height = h / ratio + 'px';
  canvas.style.left = x / ratio - box.left + 'px';
  canvas.style.top = y / ratio - box.top + 'px';
  picture = {scale, x, y, ratio};
  hooks.picture = picture;
  for (const f of told)
    f();
}

// Fitted again whenever the room changes size (the window, or the page's
// controls), and whenever the ratio changes (zoom, another screen), which
// need not change the room's size in CSS pixels: the browser says so for a
// media query of the ratio, and where it does not, a look twice a second
// finds it.
if (typeof ResizeObserver === 'function')
  new ResizeObserver(fit).observe(room);
window.addEventListener('resize', fit);
function watchRatio() {
  const query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
  query.addEventListener('change', () => {
    fit();
    watchRatio();
  }, {once: true});
}
watchRatio();
setInterval(() => {
  if (picture && picture.ratio !== (window.devicePixelRatio || 1))
    fit();
}, RATIO_LOOK_MS);
fit();

// Puts text beside the picture: in the first of the bands its caller
// names where it fits whole, lines unbroken and no wider than the band, so
// it covers neither the picture nor what the band leaves out (the footer);
// again after every fit and whenever its own size changes (its style
// arrives, it shows). el: the text, which the stylesheet positions
// (absolute) and styles by its data-place, the name of the band it is in.
// bands(picture), given the picture's box in CSS px of the window, returns
// the bands to try, in order: {name, left, top, right, bottom, align,
// minWidth}, where align puts the text from the band's top (0) to its
// bottom (1) and a band narrower than minWidth is not tried. Where none
// holds the text, it is given back to the stylesheet with the name
// `otherwise`.
export function placeBeside(el, bands, otherwise) {
  const place = () => {
    // Where the last fit put the picture, shown yet or not, in CSS px.
    const {x, y, scale, ratio} = picture;
    const box = {left: x / ratio, top: y / ratio, right: (x + PICTURE_W * scale) / ratio,
                 bottom: (y + PICTURE_H * scale) / ratio};
    for (const b of bands(box)) {
      const width = Math.floor(b.right - b.left);
      if (width < b.minWidth)
        continue;
      el.dataset.place = b.name;
      // Where it is placed from: the box it is positioned in.
      const from = (el.offsetParent || document.body).getBoundingClientRect();
      el.style.left = b.left - from.left + 'px';
      el.style.top = b.top - from.top + 'px';
      el.style.width = width + 'px';
      const height = el.offsetHeight;
      if (height <= b.bottom - b.top && el.scrollWidth <= el.clientWidth) {
        el.style.top = b.top - from.top + Math.floor((b.bottom - b.top - height) * b.align) + 'px';
        return;
      }
    }
    el.dataset.place = otherwise;
    el.style.left = el.style.top = el.style.width = '';
  };
  onFit(place);
  // A frame later: a size set here is then the size the observer last
  // saw, so it is not told again.
  if (typeof ResizeObserver === 'function')
    new ResizeObserver(() => requestAnimationFrame(place)).observe(el);
}
