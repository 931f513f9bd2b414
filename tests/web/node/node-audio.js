// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Under node, for the game tests built with emcc (tests/web/node): the
// repository's folder, and a stand-in for the browser's Web Audio, enough
// for SDL2's emscripten audio driver.
//
// The folder QUORVEL_WEB_MOUNT names (the repository) is mounted at its own
// path, so the tests find the pictures, the sounds and the committed trace
// where the desktop build finds them; everything else (standard output,
// /tmp) is emscripten's own, where the tests' output capture works.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = (Module.preRun || []).concat([() => {
  const dir = process.env.QUORVEL_WEB_MOUNT;
  if (dir) {
    FS.mkdirTree(dir);
    FS.mount(NODEFS, {root: dir}, dir);
  }
}]);
// Nothing plays: the tests' doubles time every sound on their own clock, so
// the stand-in only has to let SDL's audio driver open.
// A program that ends through exit() after asyncify has resumed it ends,
// with later emcc releases, by rejecting a promise with its status: that is
// the process's status, not an error.
process.on('unhandledRejection', (reason) => {
  if (reason && reason.name === 'ExitStatus')
    process.exit(reason.status);
  throw reason;
});
// SDL's audio driver asks the browser about microphones; node has none.
if (typeof navigator === 'undefined')
  globalThis.navigator = {};
if (typeof AudioContext === 'undefined') {
  globalThis.AudioContext = class {
    constructor() {
      this.sampleRate = 44100;
      this.currentTime = 0;
      this.state = 'running';
      this.destination = {};
    }
    createScriptProcessor(size, inputs, outputs) {
      return {bufferSize: size, channels: outputs, onaudioprocess: null,
              connect() {}, disconnect() {}};
    }
    resume() { return Promise.resolve(); }
    suspend() { return Promise.resolve(); }
    close() { return Promise.resolve(); }
  };
}
// The browser's page would resume the audio on the first key; node has no
// page, and this stand-in never stops. emcc 3.1.6 takes this function; later
// releases bring their own, which listens for keys on the document: a
// document that never sends any stands in for it.
function autoResumeAudioContext() {}
if (typeof document === 'undefined')
  globalThis.document = {getElementById: () => null, addEventListener() {},
                         removeEventListener() {}};
