// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2027 The Quorvel developers
// The limits the phone's cases hold Lighthouse's figures to
// (cases/phone.mjs), under node alone: the goals where the machine is as
// fast as the goals' machine and as quiet as a quiet one, or more so; eased
// from one step slower or busier; the required Performance at its floor;
// and each figure on its limit and one step over it.
//
//   node tests/web/phone_limits_test.mjs
import {broken, limits} from './cases/phone.mjs';

// Figures equal where they differ by less than this share.
const CLOSE = 1e-9;
const close = (a, b) => Math.abs(a - b) <= CLOSE * Math.max(1, Math.abs(b));

// The limits at a benchmark index and a stretch, worked out by hand: the
// slowness s is 2000 / index (at least 1) times stretch / 2 (at least 1);
// Performance 0.9 - 0.15 (s - 1), at least 0.5; Total Blocking Time 200 s²
// ms; a task 200 s ms.
const LIMITS = [
  // [index, stretch, performance, blockingMs, taskMs]
  [2001, 1.99, 0.9, 200, 200],
  [2000, 2, 0.9, 200, 200],
  [1999, 2, 0.8999249624813, 200.2001501001, 200.1000500250],
  [2000, 2.01, 0.89925, 202.005, 201],
  [1000, 2, 0.75, 800, 400],
  [2000, 4, 0.75, 800, 400],
  [546, 2, 0.5005494505495, 2683.519167036, 732.6007326007],
  [545, 2, 0.5, 2693.375978453, 733.9449541284],
  [1000, 4, 0.5, 3200, 800],
];

// Figures on every limit at the goals' index and a quiet stretch.
const ON_LIMITS = {benchmarkIndex: 2000, stretch: 2, performance: 0.9, accessibility: 1,
                   bestPractices: 1, seo: 0.95, blockingMs: 200, longestTaskMs: 200,
                   renderBlocking: [], failing: []};
// One figure a step past its limit: what the preset's faults then start with.
const OVER = [
  [{performance: 0.89}, 'mobile: Performance 0.89'],
  [{blockingMs: 201}, 'mobile: Total Blocking Time 201 ms'],
  [{longestTaskMs: 201}, 'mobile: a task of 201 ms'],
  [{accessibility: 0.99}, 'mobile: Accessibility 0.99'],
  [{bestPractices: 0.99}, 'mobile: Best Practices 0.99'],
  [{seo: 0.94}, 'mobile: SEO 0.94'],
  [{renderBlocking: ['touch.css']}, 'mobile: what holds up the first picture'],
  // Eased one step: a task of 201 ms is within the limit at index 1990.
  [{benchmarkIndex: 1990, longestTaskMs: 201}, null],
];

const faults = [];
for (const [index, stretch, performance, blockingMs, taskMs] of LIMITS) {
  const got = limits(index, stretch);
  const want = {performance, blockingMs, taskMs};
  for (const k of Object.keys(want)) {
    if (!close(got[k], want[k]))
      faults.push('limits(' + index + ', ' + stretch + ').' + k + ': got ' + got[k] +
                  ', want ' + want[k]);
  }
}
const base = broken('mobile', ON_LIMITS);
if (base.length !== 0)
  faults.push('figures on every limit break ' + JSON.stringify(base));
for (const [change, fault] of OVER) {
  const got = broken('mobile', {...ON_LIMITS, ...change});
  const ok = fault === null ? got.length === 0 : got.length === 1 && got[0].startsWith(fault);
  if (!ok)
    faults.push(JSON.stringify(change) + ': got ' + JSON.stringify(got) + ', want ' +
                (fault === null ? 'none' : JSON.stringify([fault + '...'])));
}
if (faults.length > 0) {
  console.error(faults.join('\n'));
  process.exit(1);
}
console.log('the limits hold: ' + LIMITS.length + ' points, ' + (OVER.length + 1) + ' figures');
