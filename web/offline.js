// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The page's side of its service worker (web/sw.js). It puts the worker in
// place, so that the next visit plays without a network. Where there are
// no service workers (an http:// page on another host, some private
// windows) the page goes on as it is, from the network.
//
// It offers a new build: the worker serves a returning player the build it
// kept, at once, and fetches the network's newer one behind it; once that
// is whole it tells this page, and a line offers to reload into it now.
// The next visit gets it anyway, so the line may be put away. The line
// takes neither the focus nor a key from the game: its buttons are clicked
// or tapped, and the game's keys stay the game's (keys.js); and it goes
// beside the picture where there is room, not over it.
import {placeBeside} from './scale.js';

// The worker's word for a newer build kept whole, and the page's question,
// asked as it starts, whether there is one already.
const NEW_BUILD_MESSAGE = 'quorvel-new-build';
const NEWER_QUESTION = 'quorvel-newer?';

// A live region from the start, so that what comes into it is read out.
const line = document.getElementById('update');

// The room kept between the line and the picture, the window's edges and
// the footer, in CSS px.
const GAP = 8;
// The sound notice's line at the room's top (index.html), kept free.
const NOTICE_H = 24;
// The narrowest the line may be set beside the picture, in CSS px.
const SIDE_MIN = 120;
// Where it goes, the first that holds it: above the picture, under the
// sound notice; else right of the picture, in the room's top corner (the
// key help takes the left, web/help.js). Where neither holds it (a room
// the picture fills), it lies over the picture's top edge.
const room = document.getElementById('stage');
const footer = document.getElementById('footer');
placeBeside(line, (picture) => {
  const r = room.getBoundingClientRect();
  const top = r.top + NOTICE_H;
  return [
    {name: 'above', left: r.left + GAP, right: r.right - GAP, top, bottom: picture.top - GAP,
     align: 0.5, minWidth: SIDE_MIN},
    {name: 'right', left: picture.right + GAP, right: r.right - GAP, top,
     bottom: Math.min(r.bottom, footer.getBoundingClientRect().top) - GAP, align: 0,
     minWidth: SIDE_MIN},
  ];
}, 'over');

function button(text, click) {
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = text;
  // A click leaves the focus where it was.
  b.addEventListener('mousedown', (e) => e.preventDefault());
  b.addEventListener('click', click);
  return b;
}

function offer() {
  if (line.childElementCount)
    return;
  const say = document.createElement('span');
  say.append('A new version of Quorvel is ready.',
             button('Reload', () => window.location.reload()),
             button('Not now', () => line.replaceChildren()));
  line.append(say);
}

if ('serviceWorker' in navigator && window.isSecureContext) {
  const workers = navigator.serviceWorker;
  workers.addEventListener('message', (e) => {
    if (e.data === NEW_BUILD_MESSAGE)
      offer();
  });
  workers.startMessages();
  if (workers.controller)
    workers.controller.postMessage(NEWER_QUESTION);
  window.addEventListener('load', () => {
    workers.register('sw.js').catch((e) => {
      console.warn('No offline play: ' + e.message);
    });
  });
}
