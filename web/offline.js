// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Puts the page's service worker (web/sw.js) in place, so that the next
// visit plays without a network. Where there are no service workers (an
// http:// page on another host, some private windows) the page goes on as
// it is, from the network.

if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((e) => {
      console.warn('No offline play: ' + e.message);
    });
  });
}
