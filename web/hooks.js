// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The page's hooks for tests, every one of them here, under the one name a
// test reaches the page by: globalThis.quorvel. The page's other modules
// write what they show into `hooks`; none of them reads it back.
//
// Set by a test before the page loads (as globalThis.quorvel = {...}):
//   without        paths left out of the program's data (a missing asset)
// Read by a test:
//   printed        every line the program printed to stdout, in order
//   exit           the program's exit status, once it has ended
//   picture        the last fit (scale.js): {scale, x, y, ratio}, device px
//   held()         the scancodes the page's controls hold now (held.js)
//   shownMs()      the program's clock: the time the page was shown
//   flips          the frames the program has shown
//   firstFlipMs    when it showed the first, on the page's clock
//   busyMs         the time the program has kept the page's thread
//   audioState     the state of the program's AudioContext, or ''
//   pageStartMs    when the page's first bytes ran (index.html)
//   progressShownMs when the loading progress showed (index.html)

// The program's own object, which the page makes (page.js) and its web
// layer keeps its clock (quorvelShownMs) and counts in (quorvelFlips,
// quorvelFirstFlipMs, quorvelBusyMs: platform/web/browser.cpp).
const program = () => globalThis.Module || {};
const mark = (name) => {
  const m = performance.getEntriesByName(name, 'mark')[0];
  return m ? m.startTime : undefined;
};
const given = globalThis.quorvel || {};

export const hooks = {
  without: Array.isArray(given.without) ? given.without : [],
  printed: [],
  exit: undefined,
  picture: null,
  held: () => [],
  shownMs: () => program().quorvelShownMs(),
  get flips() { return program().quorvelFlips || 0; },
  get firstFlipMs() { return program().quorvelFirstFlipMs; },
  get busyMs() { return program().quorvelBusyMs || 0; },
  get audioState() {
    const sdl = program().SDL2;
    return sdl && sdl.audioContext ? sdl.audioContext.state : '';
  },
  get pageStartMs() { return mark('quorvel-page-start'); },
  get progressShownMs() { return mark('quorvel-progress-shown'); },
};
globalThis.quorvel = hooks;
