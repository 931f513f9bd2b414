// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The page for every player: axe-core (as package-lock.json pins it) finds
// nothing to fault on the menu, on a desktop, a phone and a tablet, with
// the key help beside the picture and the touch help below it.
import {join} from 'node:path';
import {check, withGame} from '../harness.mjs';

// Where the page is looked at: desktop windows (the key help under the
// picture, and beside it where the picture takes the whole height), and
// phones and tablets as puppeteer's devices (emulated in chromium, whose
// protocol has them).
const DEVICES = [['desktop', null], ['desktop at 1280 x 720', null, {width: 1280, height: 720}],
                 ['phone', 'Pixel 5'], ['tablet', 'iPad Mini'],
                 ['tablet in landscape', 'iPad landscape']];

function axePath() {
  return join(process.env.QUORVEL_NODE_MODULES || '', 'axe-core', 'axe.min.js');
}

// What axe-core finds to fault on the page as it is now, one line each.
export async function axeViolations(g) {
  await g.page.addScriptTag({path: axePath()});
  return g.page.evaluate(async () => {
    const r = await window.axe.run(document);
    return r.violations.map((v) => v.id + ' (' + v.impact + '): ' +
                            v.nodes.map((n) => n.target.join(' ')).join(', '));
  });
}

export const cases = {
  async 'axe'(run) {
    const found = [];
    for (const [what, device, viewport] of DEVICES) {
      if (device && run.engine !== 'chromium')
        continue;
      await withGame(run, device ? {device} : {}, async (g) => {
        if (viewport)
          await g.page.setViewport(viewport);
        await g.menuShown();
        found.push(...(await axeViolations(g)).map((v) => what + ': ' + v));
      });
    }
    check(found.length === 0, 'axe-core finds ' + found.length + ' violations: ' +
          JSON.stringify(found));
  },
};
