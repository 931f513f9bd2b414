// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The page on a phone: Lighthouse (as package-lock.json pins it) on the
// page as the suite serves it, with its mobile and its desktop preset; and
// the longest task while the page starts, as Lighthouse's mobile preset
// counts it (four times its CPU time on a machine of Lighthouse's own
// reference speed).
//
// Accessibility, best practices and SEO are held plainly. Performance,
// Total Blocking Time and the tasks' lengths depend on how fast the machine
// is and how busy. How fast, Lighthouse's benchmark index says (a report's
// environment.benchmarkIndex; the start's case measures it the same way).
// How busy, the page's own tasks say: in chromium's trace each task has the
// time it lasted and the time the page's thread had the CPU, which falls
// behind when other work keeps the CPU from it (the stretch). Lighthouse's
// figures are of the time the tasks lasted: they are held at the page's
// goals where the index is at least that of the machine they were measured
// on and the stretch is no more than a quiet machine's, at limits eased in
// proportion where the machine is slower or busier, and a preset that
// misses them is run again, up to three runs. The start's tasks are held by
// their CPU time, which other work does not stretch, as it would be on a
// machine of Lighthouse's own reference index: longer where the index is
// higher.
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {check, withBrowser, withGame} from '../harness.mjs';

// Below this benchmark index Lighthouse finds the machine slower than its
// 4x slowdown of the CPU assumes (its warning of a slow host).
const REFERENCE_INDEX = 1000;
// The index of the machine Lighthouse's figures were measured on, about
// 2270 quiet (15 cores; the case's report gives it), rounded down.
const GOALS_INDEX = 2000;
// The goals, on a machine of that index or faster.
const PERFORMANCE_MIN = 0.9;
const BLOCKING_MAX_MS = 200;
const TASK_MAX_MS = 200;
const ACCESSIBILITY_MIN = 1;
const BEST_PRACTICES_MIN = 1;
const SEO_MIN = 0.95;
// How much the required Performance falls for each time the machine is as
// slow again as the goals' machine, and the least it ever asks.
const PERFORMANCE_EASE = 0.15;
const PERFORMANCE_FLOOR = 0.5;
// The stretch of a quiet machine: up to 1.3 on 15 cores, 1.9 on 2 (where
// chromium's own processes share them), measured by this case.
const QUIET_STRETCH = 2;
// Lighthouse's runs of a preset, and the loads of the page for its start's
// tasks, at most, until one is within its limits.
const RUNS = 3;
// The slowdown of chromium's CPU in Lighthouse's mobile preset.
const PHONE_CPU_SLOWDOWN = 4;
// Chromium as on a phone: there, its audio service runs in the browser's
// own process; on a Linux desktop chromium starts it as a process of its
// own at the page's first AudioContext, a wait of about 50 ms that a phone
// does not have.
const PHONE_FLAGS = ['--disable-features=AudioServiceOutOfProcess'];
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];
// What chromium's trace of the page's start records: its tasks.
const TRACE_CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline'];

// The tasks of chromium's trace that tell how busy the machine was: those
// of at least this many milliseconds.
const TELLING_TASK_MS = 10;

// How many times slower than the goals' machine this one is, and how many
// times busier than a quiet one (each 1 at least), multiplied.
const slowness = (index, stretch) => Math.max(1, GOALS_INDEX / index) *
                                     Math.max(1, stretch / QUIET_STRETCH);

// The limits of Lighthouse's figures at a benchmark index and a stretch.
// Total Blocking Time counts each task's time over 50 ms, which grows
// faster than the task: its limit grows with the square.
export function limits(index, stretch) {
  const s = slowness(index, stretch);
  return {performance: Math.max(PERFORMANCE_FLOOR, PERFORMANCE_MIN - PERFORMANCE_EASE * (s - 1)),
          blockingMs: BLOCKING_MAX_MS * s * s, taskMs: TASK_MAX_MS * s};
}

// The tasks of the page's thread in a trace of chromium's (its events):
// each with when it began (µs, the trace's clock), the time it lasted and
// the time the thread had the CPU (ms), and how much longer than their CPU
// time the longer ones lasted.
function pageTasks(events, url) {
  const parse = events.find((e) => e.name === 'ParseHTML' && e.args && e.args.beginData &&
                                   e.args.beginData.url.startsWith(url));
  check(parse, 'the trace has no page of ' + url);
  const thread = events.find((e) => e.ph === 'M' && e.name === 'thread_name' &&
                                    e.pid === parse.pid && e.args.name === 'CrRendererMain');
  const tid = thread ? thread.tid : parse.tid;
  const tasks = events.filter((e) => e.name === 'RunTask' && e.ph === 'X' && e.pid === parse.pid &&
                                     e.tid === tid && e.tdur !== undefined)
      .map((e) => ({at: e.ts, ms: e.dur / 1000, cpuMs: e.tdur / 1000}));
  const telling = tasks.filter((t) => t.ms >= TELLING_TASK_MS);
  const ms = telling.reduce((n, t) => n + t.ms, 0);
  const cpuMs = telling.reduce((n, t) => n + t.cpuMs, 0);
  return {tasks, stretch: cpuMs > 0 ? ms / cpuMs : 1};
}

function lighthouseModule(path) {
  return import(pathToFileURL(join(process.env.QUORVEL_NODE_MODULES || '', 'lighthouse', path)).href);
}

// One Lighthouse run of a preset (config: undefined for mobile) in a page
// of its own: the report's figures.
async function lighthouse(browser, url, config) {
  const {default: run} = await lighthouseModule('core/index.js');
  const page = await browser.newPage();
  const result = await run(url, {output: 'json', logLevel: 'error', onlyCategories: CATEGORIES},
                           config, page);
  await page.close();
  const lhr = result && result.lhr;
  check(lhr && !lhr.runtimeError, 'Lighthouse could not measure the page: ' +
        JSON.stringify(lhr ? lhr.runtimeError : result));
  const {stretch} = pageTasks(result.artifacts.Trace.traceEvents, url);
  const a = lhr.audits;
  const score = (c) => lhr.categories[c].score;
  const tasks = ((a['long-tasks'].details || {}).items || []).map((t) => Math.round(t.duration));
  const blocking = ['render-blocking-resources', 'render-blocking-insight'].flatMap(
      (id) => ((a[id] && a[id].details && a[id].details.items) || []).map((i) => i.url));
  return {benchmarkIndex: lhr.environment.benchmarkIndex, stretch: Number(stretch.toFixed(2)),
          performance: score('performance'),
          accessibility: score('accessibility'), bestPractices: score('best-practices'),
          seo: score('seo'), blockingMs: Math.round(a['total-blocking-time'].numericValue),
          largestPaintMs: Math.round(a['largest-contentful-paint'].numericValue),
          firstPaintMs: Math.round(a['first-contentful-paint'].numericValue),
          longestTaskMs: Math.max(0, ...tasks), renderBlocking: [...new Set(blocking)],
          failing: Object.values(a).filter((x) => x.score === 0 && x.scoreDisplayMode === 'binary')
                       .map((x) => x.id),
          warnings: lhr.runWarnings.map((w) => String(w).slice(0, 200))};
}

// What a preset's figures break of their limits, each with its figure.
export function broken(preset, m) {
  const l = limits(m.benchmarkIndex, m.stretch);
  const at = ' (benchmark index ' + m.benchmarkIndex + ', stretch ' + m.stretch + ')';
  const out = [];
  const want = (ok, what) => { if (!ok) out.push(preset + ': ' + what); };
  want(m.performance >= l.performance,
       'Performance ' + m.performance + ', under ' + l.performance.toFixed(2) + at);
  want(m.blockingMs <= l.blockingMs,
       'Total Blocking Time ' + m.blockingMs + ' ms, over ' + Math.round(l.blockingMs) + at);
  want(m.longestTaskMs <= l.taskMs,
       'a task of ' + m.longestTaskMs + ' ms, over ' + Math.round(l.taskMs) + at);
  want(m.accessibility >= ACCESSIBILITY_MIN, 'Accessibility ' + m.accessibility);
  want(m.bestPractices >= BEST_PRACTICES_MIN,
       'Best Practices ' + m.bestPractices + ' (failing ' + JSON.stringify(m.failing) + ')');
  want(m.seo >= SEO_MIN, 'SEO ' + m.seo + ' (failing ' + JSON.stringify(m.failing) + ')');
  want(m.renderBlocking.length === 0,
       'what holds up the first picture: ' + JSON.stringify(m.renderBlocking));
  return out;
}

export const cases = {
  // Lighthouse's mobile preset, then its desktop preset, each at its limits.
  async 'lighthouse'(run) {
    const faults = [];
    await withBrowser(run, {flags: PHONE_FLAGS}, async (browser) => {
      const url = 'http://127.0.0.1:' + run.server.address().port + '/';
      const {desktopConfig} = await lighthouseModule('core/index.js');
      for (const [preset, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
        const runs = [];
        let missed = [];
        do {
          runs.push(await lighthouse(browser, url, config));
          missed = broken(preset, runs[runs.length - 1]);
        } while (missed.length > 0 && runs.length < RUNS);
        run.report[preset] = {...runs[runs.length - 1], runs: runs.length};
        faults.push(...missed);
      }
    });
    check(faults.length === 0, 'Lighthouse finds ' + JSON.stringify(faults) + '; its figures: ' +
          JSON.stringify({mobile: run.report.mobile, desktop: run.report.desktop}));
  },

  // From the page's first bytes to the menu on the screen, no task keeps
  // the page's thread longer than the limit on Lighthouse's phone: four
  // times the CPU time it would take on a machine of the reference index,
  // which is the time it takes here times the machine's benchmark index
  // over the reference (the index measured first, on a blank page, as
  // Lighthouse does); the page is loaded again, up to three loads, while a
  // task is over.
  async 'start-tasks'(run) {
    const {pageFunctions} = await lighthouseModule('core/lib/page-functions.js');
    const loads = [];
    do {
      await withGame(run, {noLoad: true, flags: PHONE_FLAGS}, async (g) => {
        const index = await g.page.evaluate(pageFunctions.computeBenchmarkIndex);
        await g.page.tracing.start({categories: TRACE_CATEGORIES});
        g.loadStart = Date.now();
        await g.page.goto(g.url, {waitUntil: 'load'});
        await g.menuShown();
        const trace = JSON.parse(Buffer.from(await g.page.tracing.stop()).toString('utf8'));
        const {tasks, stretch} = pageTasks(trace.traceEvents, g.url);
        const phone = tasks.map((t) => Math.round(t.cpuMs * PHONE_CPU_SLOWDOWN * index /
                                                  REFERENCE_INDEX));
        loads.push({benchmarkIndex: index, stretch: Number(stretch.toFixed(2)),
                    longestCpuMs: Number(Math.max(0, ...tasks.map((t) => t.cpuMs)).toFixed(1)),
                    longestTaskMs: Math.max(0, ...phone),
                    tasksOver50Ms: phone.filter((ms) => ms > 50)});
      });
    } while (loads[loads.length - 1].longestTaskMs > TASK_MAX_MS && loads.length < RUNS);
    // Other work on the machine only ever adds to a task's CPU time (a
    // core's other thread, the caches): the quietest load is the page's.
    const best = loads.reduce((a, b) => (b.longestTaskMs < a.longestTaskMs ? b : a));
    run.report.start = {...best, loads: loads.map((l) => l.longestTaskMs)};
    check(best.longestTaskMs <= TASK_MAX_MS, 'on Lighthouse\'s phone a task of ' +
          best.longestTaskMs + ' ms while the page started, over ' + TASK_MAX_MS + ' ms: ' +
          JSON.stringify(run.report.start));
  },
};

// Lighthouse drives chromium alone; the trace is chromium's.
export const chromiumOnly = {
  'lighthouse': 'Lighthouse, which runs on chromium alone',
  'start-tasks': 'chromium\'s trace of the page\'s tasks',
};
