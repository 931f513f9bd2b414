// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The "Full screen" button: the whole page goes full screen, where the
// stage has the whole screen (web/touch.css), so the page's scaling shows
// the picture as large as a whole number allows, and the touch controls stay
// beside it. Leaving full screen gives the page back as it was.
//
// Browsers take Escape to leave full screen. Where the browser lets the
// page keep Escape (the Keyboard Lock API, in chromium), a short press is
// the game's and a long one leaves; elsewhere the first press leaves, and
// the next is the game's. The button's note says which.

const root = document.documentElement;
const request = root.requestFullscreen || root.webkitRequestFullscreen;
const current = () => document.fullscreenElement || document.webkitFullscreenElement || null;
const leave = () => (document.exitFullscreen || document.webkitExitFullscreen).call(document);
const canLock = !!(navigator.keyboard && navigator.keyboard.lock);
// How long the note on Escape shows on entering full screen.
const NOTE_SHOWN_MS = 5000;
const NOTE = canLock
  ? 'Full screen: a short press of Esc goes back to the menu; hold Esc to leave full screen.'
  : 'Full screen: Esc leaves full screen first; press it again to go back to the menu.';


const button = document.createElement('button');
button.id = 'fullscreen';
button.type = 'button';
button.setAttribute('aria-label', 'Full screen');
button.title = NOTE;
button.textContent = 'Full screen';
button.tabIndex = -1;
const note = document.createElement('div');
note.id = 'fullscreen-note';
note.textContent = NOTE;
note.hidden = true;
// Where the browser has no full screen for a page (the iPhone's Safari),
// the button does not show.
button.hidden = !request || document.fullscreenEnabled === false;

// The same, short, for the key help (web/help.js); none where there is no
// full screen.
export const ESCAPE_IN_FULL_SCREEN = button.hidden ? ''
  : canLock ? 'hold Esc to leave' : 'Esc leaves it first';

button.addEventListener('click', async () => {
  if (current()) {
    leave();
    return;
  }
  try {
    await request.call(root, {navigationUI: 'hide'});
  } catch (e) {
    return; // refused: the page stays as it is
  }
  if (canLock)
    navigator.keyboard.lock(['Escape']).catch(() => {});
});
const changed = () => {
  const full = current() !== null;
  document.body.classList.toggle('full', full);
  button.textContent = full ? 'Leave full screen' : 'Full screen';
  note.hidden = !full;
  if (full)
    setTimeout(() => { note.hidden = true; }, NOTE_SHOWN_MS);
  if (!full && canLock)
    navigator.keyboard.unlock();
};
document.addEventListener('fullscreenchange', changed);
document.addEventListener('webkitfullscreenchange', changed);

const footer = document.getElementById('footer');
footer.prepend(button);
document.body.append(note);
