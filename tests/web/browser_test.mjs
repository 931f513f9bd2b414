// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The web build in real browsers: Debian's chromium and firefox-esr,
// headless, driven by puppeteer-core (chromium over its DevTools protocol,
// Firefox over WebDriver BiDi). Each case starts a browser of its own on
// the page, served from a folder built by tools/web, and plays it with real
// key presses. Every case runs in both engines, but for the few that need
// what only chromium's protocol has (network throttling, full screen, a
// measurement one engine is enough for), which say so.
//
//   node browser_test.mjs --site DIR [--report FILE] [--shots DIR] ENGINE.CASE...
//   node browser_test.mjs --list        names every ENGINE.CASE, one a line
//
// ("all" runs every case). With --shots, chromium.whole-game saves the page
// as a player sees it: web-menu.png, web-game.png and web-end.png.
//
// The cases are in cases/, one file an area; they share the harness
// (harness.mjs) and the picture's reader (pixels.mjs). Any page error and
// any failed request (a status of 400 or more, a request the network
// dropped) fails the case, except those a case makes fail on purpose. A
// failed check prints what it looked at and the values it saw; the process
// exits with 1 when any case failed.
import {existsSync, writeFileSync} from 'node:fs';
import {resolve} from 'node:path';
import {Failure, check, serve} from './harness.mjs';
import * as picture from './cases/picture.mjs';
import * as keys from './cases/keys.mjs';
import * as program from './cases/program.mjs';
import * as sound from './cases/sound.mjs';
import * as measure from './cases/measure.mjs';
import * as touch from './cases/touch.mjs';
import * as controls from './cases/controls.mjs';
import * as offline from './cases/offline.mjs';
import * as hosting from './cases/hosting.mjs';
import * as access from './cases/access.mjs';
import * as phone from './cases/phone.mjs';

// Every area's cases (cases/*.mjs), each by its name, with what it needs
// that only chromium's protocol has where it runs there alone.
const AREAS = {picture, keys, program, sound, measure, touch, controls, offline, hosting, access,
               phone};
const ENGINES = ['chromium', 'firefox'];

function allCases() {
  const cases = {};
  const chromiumOnly = {};
  for (const [area, m] of Object.entries(AREAS)) {
    for (const [name, run] of Object.entries(m.cases)) {
      check(!cases[name], 'two cases named ' + name + ' (the second in cases/' + area + '.mjs)');
      cases[name] = run;
    }
    for (const [name, why] of Object.entries(m.chromiumOnly || {})) {
      check(m.cases[name], 'cases/' + area + '.mjs runs no ' + name + ' in chromium only');
      chromiumOnly[name] = why;
    }
  }
  return {cases, chromiumOnly};
}

// The cases as CTest runs them: ENGINE.CASE, every case in both engines but
// those only chromium's protocol can run.
function caseNames({cases, chromiumOnly}) {
  return ENGINES.flatMap((e) => Object.keys(cases).filter(
      (c) => e === 'chromium' || !chromiumOnly[c]).map((c) => e + '.' + c));
}

function args() {
  const a = process.argv.slice(2);
  const out = {site: '', report: '', shots: '', cases: [], list: false};
  for (let i = 0; i < a.length; ++i) {
    if (a[i] === '--site') out.site = a[++i];
    else if (a[i] === '--list') out.list = true;
    else if (a[i] === '--shots') out.shots = a[++i];
    else if (a[i] === '--report') out.report = a[++i];
    else out.cases.push(a[i]);
  }
  return out;
}

async function main() {
  const a = args();
  const all = allCases();
  if (a.list) {
    for (const name of caseNames(all))
      console.log(name);
    return;
  }
  check(a.site && existsSync(resolve(a.site, 'index.html')), 'no built page in "' + a.site + '"');
  const names = a.cases.length === 0 || a.cases.includes('all') ? caseNames(all) : a.cases;
  const site = resolve(a.site);
  const server = await serve(site);
  const report = {};
  let failed = 0;
  for (const name of names) {
    const t0 = Date.now();
    try {
      const [engine, c] = name.split('.');
      check(ENGINES.includes(engine) && all.cases[c], 'no case named ' + name + ' (ENGINE.CASE)');
      check(engine === 'chromium' || !all.chromiumOnly[c],
            c + ' runs in chromium only: it needs ' + all.chromiumOnly[c]);
      report.engine = engine;
      await all.cases[c]({engine, server, report, site, shots: a.shots && resolve(a.shots)});
      console.log('PASS ' + name + ' (' + ((Date.now() - t0) / 1000).toFixed(1) + ' s)');
    } catch (e) {
      ++failed;
      console.log('FAIL ' + name + ': ' + (e instanceof Failure ? e.message : e.stack));
    }
  }
  server.close();
  if (Object.keys(report).length > 1) {
    console.log('report ' + JSON.stringify(report));
    if (a.report)
      writeFileSync(a.report, JSON.stringify(report, null, 1) + '\n');
  }
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.log('FAIL ' + e.message); process.exit(1); });
