// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// Hosting the page for real: Debian's nginx set up from the note that
// tools/web --out writes (SERVING.txt) alone, the page below a path of a
// site, written there as tools/web --out writes it.
import {spawn, spawnSync} from 'node:child_process';
import {chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync,
  writeFileSync} from 'node:fs';
import {get} from 'node:http';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {Failure, PAGE_DEADLINE_MS, ROOT, check, siteFiles, startOnePlayerGame,
  withGame} from '../harness.mjs';

const NGINX = '/usr/sbin/nginx';
// Debian's libnginx-mod-http-brotli-static, which SERVING.txt names.
const BROTLI_MODULE = '/usr/lib/nginx/modules/ngx_http_brotli_static_module.so';
// Where SERVING.txt's example serves the page, and its site's root.
const PAGE_PATH = '/games/quorvel';
const EXAMPLE_ROOT = '/srv/www';
const POLL_MS = 100;
// How much more than what the page needs a first visit may transfer: the
// headers, the revalidations of the worker's copies.
const TRANSFER_OVER_NEED = 1.1;

// What the page needs, as nginx sends it to a browser that accepts gzip
// (over http:// neither engine asks for brotli): every file the worker
// keeps whole, the worker and its list (tests/web/size_test.py sums the
// same).
function needed(site) {
  const list = JSON.parse(readFileSync(join(site, 'build.json'), 'utf8'));
  return list.files.concat(['sw.js', 'build.json']).reduce((sum, f) => {
    const file = join(site, f);
    return sum + statSync(existsSync(file + '.gz') ? file + '.gz' : file).size;
  }, 0);
}

// What nginx sent, and the requests, from its log.
function sent(dir) {
  const lines = readFileSync(join(dir, 'access.log'), 'utf8').trim().split('\n');
  return {bytes: lines.reduce((sum, l) => sum + Number(l.split(' ')[1]), 0), lines};
}

function freePort() {
  return new Promise((ok, fail) => {
    const s = createServer();
    s.on('error', fail);
    s.listen(0, '127.0.0.1', () => {
      const port = s.address().port;
      s.close(() => ok(port));
    });
  });
}

// One request: its status, headers and body's length.
function fetchHead(port, path, headers = {}) {
  return new Promise((ok, fail) => {
    const r = get({host: '127.0.0.1', port, path, headers}, (res) => {
      let size = 0;
      res.on('data', (d) => { size += d.length; });
      res.on('end', () => ok({status: res.statusCode, headers: res.headers, size}));
    });
    r.on('error', fail);
    r.setTimeout(PAGE_DEADLINE_MS, () => r.destroy(new Error('no answer')));
  });
}

// The site's nginx: the page written below its root by packaging/web/deploy.py
// (what tools/web --out runs), its server block holding SERVING.txt's
// example as it stands, with the example's root replaced by the site's.
async function startNginx(site) {
  const dir = mkdtempSync(join(tmpdir(), 'quorvel-nginx-'));
  const root = join(dir, 'www');
  const folder = join(root, PAGE_PATH);
  const deploy = spawnSync('/usr/bin/python3',
                           [join(ROOT, 'packaging', 'web', 'deploy.py'), site, folder],
                           {encoding: 'utf8'});
  check(deploy.status === 0, 'deploy.py: status ' + deploy.status + ': ' + deploy.stderr);
  // nginx's workers read the files as another user.
  for (let d = folder; d.startsWith(dir); d = join(d, '..'))
    chmodSync(d, 0o755);
  const note = readFileSync(join(folder, 'SERVING.txt'), 'utf8');
  const m = note.match(/# quorvel-nginx-begin\n([\s\S]*?)# quorvel-nginx-end/);
  check(m && m[1].includes(EXAMPLE_ROOT) && m[1].includes(PAGE_PATH),
        'SERVING.txt has no nginx example serving ' + PAGE_PATH + ' from ' + EXAMPLE_ROOT);
  const port = await freePort();
  mkdirSync(join(dir, 'temp'));
  writeFileSync(join(dir, 'nginx.conf'), [
    'load_module ' + BROTLI_MODULE + ';',
    'daemon off;', 'worker_processes 1;', 'pid ' + join(dir, 'nginx.pid') + ';',
    'error_log ' + join(dir, 'error.log') + ';',
    'events {}',
    'http {',
    "  log_format sent '$status $bytes_sent $request_uri';",
    '  access_log ' + join(dir, 'access.log') + ' sent;',
    ...['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi'].map(
        (t) => '  ' + t + '_temp_path ' + join(dir, 'temp', t) + ';'),
    '  server {',
    '    listen 127.0.0.1:' + port + ';',
    '    root ' + join(dir, 'nothing') + ';',
    m[1].split(EXAMPLE_ROOT).join(root),
    '  }',
    '}', ''].join('\n'));
  check(existsSync(NGINX) && existsSync(BROTLI_MODULE),
        'no ' + NGINX + ' or ' + BROTLI_MODULE + ' (tools/packages-web.txt)');
  const proc = spawn(NGINX, ['-p', dir, '-c', join(dir, 'nginx.conf'), '-e', join(dir, 'error.log')],
                     {stdio: 'ignore'});
  const n = {dir, port, proc, exited: null};
  proc.on('exit', (code) => { n.exited = code; });
  const log = () => (existsSync(join(dir, 'error.log')) ?
    readFileSync(join(dir, 'error.log'), 'utf8').slice(-2000) : '(no log)');
  const end = Date.now() + PAGE_DEADLINE_MS;
  for (;;) {
    if (n.exited !== null)
      throw new Failure('nginx ended with status ' + n.exited + ': ' + log());
    const r = await fetchHead(port, PAGE_PATH + '/').catch(() => null);
    if (r && r.status === 200)
      return n;
    if (Date.now() > end)
      throw new Failure('nginx did not serve ' + PAGE_PATH + '/ in ' + PAGE_DEADLINE_MS + ' ms' +
                        (r ? ' (HTTP ' + r.status + ')' : '') + ': ' + log());
    await new Promise((r2) => setTimeout(r2, POLL_MS));
  }
}

async function stopNginx(n) {
  if (n.exited === null) {
    const gone = new Promise((ok) => n.proc.on('exit', ok));
    n.proc.kill('SIGTERM');
    await gone;
  }
  rmSync(n.dir, {recursive: true, force: true});
}

export const cases = {
  // The note's nginx at a path of a site: the path without its slash sent
  // to the path with it; each kind of file with its type, its brotli or
  // gzip copy as the browser accepts, and its caching; then the page, from
  // the address without the slash, plays with no page error and no failed
  // request; and the visit, the worker's copy of the build included,
  // transfers at most a tenth more than the page needs.
  async 'nginx'(run) {
    const n = await startNginx(run.site);
    try {
      const files = siteFiles(run.site);
      const page = PAGE_PATH + '/';
      const redirect = await fetchHead(n.port, PAGE_PATH);
      check(redirect.status === 301 && (redirect.headers.location || '').endsWith(page),
            PAGE_PATH + ': HTTP ' + redirect.status + ' to ' + redirect.headers.location +
            '; want 301 to ' + page);
      // A file, what the browser accepts, and what nginx must send.
      const rows = [
        ['', 'br, gzip', 'text/html', 'br', 'no-cache'],
        ['', 'gzip', 'text/html', 'gzip', 'no-cache'],
        ['', '', 'text/html', undefined, 'no-cache'],
        [files.wasm.name, 'gzip, deflate, br', 'application/wasm', 'br', 'immutable'],
        [files.js.name, 'gzip', 'text/javascript', 'gzip', 'immutable'],
        [files.data.name, 'br', 'application/octet-stream', 'br', 'immutable'],
        ['manifest.webmanifest', 'br', 'application/manifest+json', 'br', 'no-cache'],
        ['sw.js', 'br', 'text/javascript', 'br', 'no-cache'],
        ['icons/48.png', 'br, gzip', 'image/png', undefined, 'no-cache'],
      ];
      for (const [file, accepts, type, encoding, caching] of rows) {
        const r = await fetchHead(n.port, page + file, accepts ? {'Accept-Encoding': accepts} : {});
        const h = r.headers;
        check(r.status === 200 && (h['content-type'] || '').startsWith(type) &&
              h['content-encoding'] === encoding && (h['cache-control'] || '').includes(caching) &&
              (encoding === undefined || /accept-encoding/i.test(h.vary || '')),
              page + file + ', accepting "' + accepts + '": HTTP ' + r.status + ' ' +
              JSON.stringify(h) + '; want ' + type + ', encoding ' + encoding + ', ' + caching);
      }
      const before = sent(n.dir).bytes;
      await withGame(run, {url: 'http://127.0.0.1:' + n.port + PAGE_PATH}, async (g) => {
        await startOnePlayerGame(g);
        const at = g.page.url();
        check(at.endsWith(page), 'the page is at ' + at + ', not below ' + page);
        await g.until('the worker to keep the build whole', () => g.page.evaluate(async () => {
          const r = await (await caches.open('quorvel-records'))
            .match(new URL('quorvel-record/newest', location.href).href);
          return r !== undefined;
        }), PAGE_DEADLINE_MS);
      });
      const visit = sent(n.dir);
      const need = needed(run.site);
      run.report[run.engine + '-first-visit'] = {sent: visit.bytes - before, needed: need};
      check(visit.bytes - before <= TRANSFER_OVER_NEED * need,
            'a first visit transferred ' + (visit.bytes - before) + ' bytes, over ' +
            TRANSFER_OVER_NEED + ' times the ' + need + ' the page needs: ' +
            JSON.stringify(visit.lines.slice(-60)));
    } finally {
      await stopNginx(n);
    }
  },
};
