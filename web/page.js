// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The page around the web build: it loads the program's three files with
// their progress, says plainly when it cannot start and why, shows the
// sound notice until sound may start, and the end page once the program
// has ended.
import {keysToPage} from './keys.js';
import {heldKeys, showScreen} from './held.js';
import {hooks} from './hooks.js';

// The build's files (packaging/web/site.py writes them into the page): each
// by its name, which carries a hash of its content, and its size
// uncompressed.
// A compressed response does not say how long it will be, so the progress
// is of these sizes.
const FILES = JSON.parse(document.getElementById('files').textContent);
// Lines of the program's output the page shows when it fails.
const SHOWN_LINES = 20;

const canvas = document.getElementById('canvas');
const notice = document.getElementById('notice');
const message = document.getElementById('message');

// Every line the program prints to either stream, for the page.
const output = [];

// Puts the page's message in the room's middle: lines of text, then the
// program's lines, a bar or a button, as given.
function say(lines, extra = []) {
  message.hidden = false;
  message.replaceChildren(...lines.map((text) => {
    const line = document.createElement('div');
    line.textContent = text;
    return line;
  }), ...extra);
}

function programLines() {
  const pre = document.createElement('pre');
  pre.textContent = output.slice(-SHOWN_LINES).join('\n');
  return output.length ? [pre] : [];
}

let failed = false;
function fail(lines, extra = []) {
  if (failed)
    return;
  failed = true;
  canvas.hidden = true;
  notice.hidden = true;
  keysToPage();
  say(lines, extra);
}

function playAgain() {
  const again = document.createElement('button');
  again.textContent = 'Play again';
  again.addEventListener('click', () => window.location.reload());
  return again;
}

// The end page: what became of the game, the program's own lines when it
// failed, and a button for another. The keys are the page's again, so Tab
// and Enter reach the button.
function ended(status) {
  canvas.hidden = true;
  notice.hidden = true;
  keysToPage();
  const again = playAgain();
  if (status === 0)
    say(['The game has ended.'], [again]);
  else
    say(['The game stopped with an error (status ' + status + ').'], [...programLines(), again]);
  document.title = 'Quorvel';
  hooks.exit = status;
  showScreen('ended');
}

// Browsers let sound start only after the player has pressed a key or
// clicked; the program's audio resumes on that first gesture.
let gestured = false;
function soundAllowed() {
  gestured = true;
  notice.hidden = true;
  window.removeEventListener('keydown', soundAllowed, true);
  window.removeEventListener('pointerdown', soundAllowed, true);
}

// One file, with its bytes counted as they arrive.
const received = {};
async function load(kind) {
  const file = FILES[kind];
  const response = await fetch(file.name).catch((e) => {
    throw new Error('Could not load ' + file.name + ': the network failed (' + e.message + ').');
  });
  if (!response.ok)
    throw new Error('Could not load ' + file.name + ': the server answered ' + response.status +
                    (response.statusText ? ' ' + response.statusText : '') + '.');
  const reader = response.body.getReader();
  const parts = [];
  received[kind] = 0;
  for (;;) {
    const {done, value} = await reader.read().catch((e) => {
      throw new Error('Could not load ' + file.name + ': the network failed (' + e.message + ').');
    });
    if (done)
      break;
    parts.push(value);
    received[kind] += value.length;
    progressed();
  }
  // A server may answer with a damaged or stale copy as if it were whole:
  // the program would then fail on a file inside it, or not start.
  if (received[kind] < file.size)
    throw new Error('Could not load ' + file.name + ': it came cut short (' + received[kind] +
                    ' of its ' + file.size + ' bytes).');
  if (received[kind] > file.size)
    throw new Error('Could not load ' + file.name + ': the server sent ' + received[kind] +
                    ' bytes, not the ' + file.size + ' of this page\'s file.');
  const bytes = new Uint8Array(received[kind]);
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

const loading = document.getElementById('loading');
const bar = loading.querySelector('progress');
const barText = document.getElementById('loading-text');
function progressed() {
  const total = Object.values(FILES).reduce((sum, f) => sum + f.size, 0);
  const got = Object.values(received).reduce((sum, n) => sum + n, 0);
  const percent = Math.min(100, Math.floor(100 * got / total));
  bar.value = percent;
  barText.textContent = 'Loading Quorvel: ' + percent + ' %';
}

// The program's settings: its canvas, its output, what the page does as it
// starts and ends, and the page's side of the web layer (platform/web):
// the keys its controls hold (heldKeys) and the screen the program tells it
// of (onScreen). The loader adds the files as they come (start). The
// program's script finds them as the global Module, its own name; the
// layer keeps its clock and counts there too (web/hooks.js lists them).
const Module = {
  canvas: canvas,
  print: (text) => {
    hooks.printed.push(text);
    output.push(text);
    console.log(text);
  },
  printErr: (text) => { output.push(text); console.warn(text); },
  // Files to leave out of the program's data, for tests of a missing asset.
  preRun: [() => {
    for (const path of hooks.without)
      globalThis.FS.unlink(path);
  }],
  onRuntimeInitialized: () => {
    message.hidden = true;
    canvas.hidden = false;
    notice.hidden = gestured;
  },
  onExit: ended,
  onScreen: showScreen,
  heldKeys: heldKeys,
  onAbort: (what) => fail(['The game stopped: ' + what + '.'], [...programLines(), playAgain()]),
};

// The program's script, run from the bytes the page has checked: as a
// script of its own address, which the browser compiles off the page's
// thread, and in a task of its own. The program then starts in a task of
// its own too, once its code is ready, so that no task keeps the page's
// thread long while it starts.
function runProgram(module, bytes, js) {
  Module.instantiateWasm = (imports, receive) => {
    WebAssembly.instantiate(module, imports).then(
        (instance) => setTimeout(() => receive(instance, module)), (e) => fail([String(e)]));
    return {};
  };
  Module.getPreloadedPackage = () => bytes.buffer;
  globalThis.Module = Module;
  const url = URL.createObjectURL(new Blob([js], {type: 'text/javascript'}));
  const tag = document.createElement('script');
  tag.addEventListener('load', () => URL.revokeObjectURL(url));
  tag.addEventListener('error', () => fail(['Could not start ' + FILES.js.name + '.'],
                                           [playAgain()]));
  tag.src = url;
  document.body.append(tag);
}

function start() {
  // From a file, index.html itself says that the page needs a server: a
  // browser may load none of the page's modules from there.
  if (window.location.protocol === 'file:')
    return;
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail(['This browser cannot run Quorvel: it has no WebAssembly.',
          'Any current Firefox, Chromium or Chrome, Safari or Edge can.']);
    return;
  }
  progressed();
  window.addEventListener('keydown', soundAllowed, true);
  window.addEventListener('pointerdown', soundAllowed, true);
  // The program's code is compiled while the rest arrives.
  const wasm = load('wasm').then((bytes) => WebAssembly.compile(bytes));
  const data = load('data');
  const script = load('js');
  Promise.all([wasm, data, script]).then(([module, bytes, js]) => runProgram(module, bytes, js),
                                         (e) => fail([e.message], [playAgain()]));
}

// The program closes its AudioContext as it ends; a key or click after
// that must not ask it to resume (emscripten resumes it on the first
// gesture), which Firefox answers with an error, and a resume still
// pending when it closes fails as the program's end, not as an error.
if (typeof AudioContext === 'function') {
  const resume = AudioContext.prototype.resume;
  const close = AudioContext.prototype.close;
  AudioContext.prototype.close = function() {
    this.quorvelClosed = true;
    return close.call(this);
  };
  AudioContext.prototype.resume = function() {
    if (this.quorvelClosed || this.state === 'closed')
      return Promise.resolve();
    return resume.call(this).catch((e) => {
      if (!this.quorvelClosed)
        throw e;
    });
  };
}

// The program's exit() unwinds through the page's JavaScript as an
// ExitStatus; it is the program's normal end, not an error.
window.addEventListener('error', (e) => {
  if (e.error && e.error.name === 'ExitStatus')
    e.preventDefault();
});
window.addEventListener('unhandledrejection', (e) => {
  if (e.reason && e.reason.name === 'ExitStatus')
    e.preventDefault();
});

start();
