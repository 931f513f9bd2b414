// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The lint of the project's JavaScript (tests/web/run --lint): the page's
// modules (web/), its service worker, and the browser tests, which run both
// in node and, in the functions they put in the page, in the browser.
// eslint's recommended rules, with the page's and the tests' own names.
import {createRequire} from 'node:module';
import {join} from 'node:path';

// The packages as package-lock.json pins them, installed outside the source
// tree (tests/web/run names the folder).
const require = createRequire(join(process.env.QUORVEL_NODE_MODULES, 'x.js'));
const js = require('@eslint/js');
const globals = require('globals');

// What the tests' page functions read: the page's hooks (web/hooks.js),
// the picture's reader the harness puts in the page (pixels.mjs), and what
// the cases themselves put there.
const inPage = Object.fromEntries(['quorvel', 'quorvelReaders'].map((n) => [n, 'readonly']));

export default [
  js.configs.recommended,
  {
    rules: {
      // Every file is strict: the page's as modules, the worker by its
      // 'use strict'.
      'strict': ['error', 'global'],
      'no-var': 'error',
      'prefer-const': 'error',
      'eqeqeq': 'error',
      'no-implicit-globals': 'error',
      // An unused catch binding or a rest sibling says what it leaves out.
      'no-unused-vars': ['error', {caughtErrors: 'none', ignoreRestSiblings: true}],
    },
  },
  {
    files: ['web/**/*.js'],
    ignores: ['web/sw.js'],
    languageOptions: {sourceType: 'module', globals: globals.browser},
  },
  {
    // A classic worker: its top-level names are the worker's own scope,
    // which nothing shares.
    files: ['web/sw.js'],
    languageOptions: {sourceType: 'script', globals: globals.serviceworker},
    rules: {'no-implicit-globals': 'off'},
  },
  {
    // Put before the program's own script by emcc (--pre-js), in its scope:
    // Module and FS are the program's, autoResumeAudioContext is taken by
    // its name, and the script is as strict as emcc's output around it.
    files: ['tests/web/node/*.js'],
    languageOptions: {sourceType: 'script',
                      globals: {...globals.node, Module: 'writable', FS: 'readonly',
                                NODEFS: 'readonly'}},
    rules: {'strict': 'off', 'no-var': 'off', 'no-implicit-globals': 'off',
            'no-redeclare': ['error', {builtinGlobals: false}],
            'no-unused-vars': ['error', {varsIgnorePattern: '^autoResumeAudioContext$'}]},
  },
  {
    files: ['tests/web/**/*.mjs'],
    languageOptions: {sourceType: 'module',
                      globals: {...globals.node, ...globals.browser, ...inPage}},
  },
];
