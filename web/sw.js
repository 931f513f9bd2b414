// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The page's service worker: it keeps a whole build of the page in the
// browser's cache, so a visit without a network plays, and it never mixes
// two builds.
//
// A build is the files that build.json lists, under the build's name (a hash
// of the files, packaging/web/build_list.py). A visit with a network asks for build.json
// first; a build not yet kept is fetched whole, then kept, and only then
// used: a visit is served one build's files, all of them, from the cache.
// The worker takes its copies from the browser's HTTP cache where it can,
// so a first visit fetches each file once: a file whose name carries its
// content's hash as it is there, any other once the server says it is
// still the same. The files build.json lists as "later" (those a first
// visit does not load) are kept once the page asks for them.
// When the network or the new build cannot be had whole, the visit gets the
// newest build kept whole before. Each page remembers the build it started
// with, so a new build that comes in meanwhile never reaches it; a build no
// page uses any more is dropped.
'use strict';

const BUILD_PREFIX = 'quorvel-build-';
// Small records: which build each page started with, which build is newest.
const RECORDS = 'quorvel-records';
const BUILD_FILE = 'build.json';
// How long a visit waits for the network before it plays from the cache.
const NETWORK_WAIT_MS = 5000;

const scope = new URL(self.registration.scope);
const recordUrl = (name) => new URL('quorvel-record/' + name, scope).href;

// The path of a URL below the worker's scope ("" is the page itself), or
// null for any other.
function pathOf(url) {
  const u = new URL(url);
  if (u.origin !== scope.origin || !u.pathname.startsWith(scope.pathname))
    return null;
  const p = u.pathname.slice(scope.pathname.length);
  return p === '' ? 'index.html' : p;
}

async function record(name, value) {
  const c = await caches.open(RECORDS);
  if (value === undefined) {
    const r = await c.match(recordUrl(name));
    return r ? r.text() : null;
  }
  if (value === null)
    return c.delete(recordUrl(name));
  return c.put(recordUrl(name), new Response(value));
}

function withDeadline(promise, ms) {
  return Promise.race([promise, new Promise((_, fail) =>
    setTimeout(() => fail(new Error('no answer in ' + ms + ' ms')), ms))]);
}

// A name that carries its content's hash (packaging/web/site.py) never
// changes its content.
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

// A file of the build as the server has it now: a hashed one from the HTTP
// cache while the server lets it be kept there (a year, SERVING.txt), any
// other revalidated; build.json always anew. Never "force-cache", which
// would take a failure the cache kept.
async function fresh(path) {
  const cache = path === BUILD_FILE ? 'no-store' : HASHED.test(path) ? 'default' : 'no-cache';
  const r = await fetch(new URL(path, scope), {cache});
  if (!r.ok)
    throw new Error(path + ': HTTP ' + r.status);
  return r;
}

// The build the network has now, kept whole first if it was not; throws
// when there is no network or the build cannot be had whole.
async function networkBuild() {
  const list = await (await fresh(BUILD_FILE)).json();
  const name = String(list.build);
  if ((await record('whole-' + name)) === null) {
    // Every file first, then all of them into the cache, then the record
    // that the build is whole: a build half fetched is never used.
    const files = await Promise.all(list.files.map(async (f) => [f, await (await fresh(f)).blob()]));
    await caches.delete(BUILD_PREFIX + name);
    const c = await caches.open(BUILD_PREFIX + name);
    for (const [f, body] of files) {
      const type = body.type || 'application/octet-stream';
      await c.put(new URL(f, scope).href, new Response(body, {headers: {'Content-Type': type}}));
    }
    await record('later-' + name, JSON.stringify(list.later || []));
    await record('whole-' + name, '1');
  }
  await record('newest', name);
  return name;
}

// Drops every build no page uses, other than the newest; `starting` is a
// page that is being loaded, not yet among the worker's clients.
async function tidy(starting) {
  const newest = await record('newest');
  const live = new Set([newest]);
  const pages = await self.clients.matchAll({type: 'window', includeUncontrolled: true});
  if (starting)
    pages.push({id: starting});
  for (const p of pages) {
    const b = await record('page-' + p.id);
    if (b)
      live.add(b);
  }
  const records = await caches.open(RECORDS);
  for (const req of await records.keys()) {
    const m = /quorvel-record\/page-(.*)$/.exec(req.url);
    if (m && !pages.some((p) => p.id === m[1]))
      await records.delete(req);
  }
  for (const key of await caches.keys())
    if (key.startsWith(BUILD_PREFIX) && !live.has(key.slice(BUILD_PREFIX.length))) {
      await record('whole-' + key.slice(BUILD_PREFIX.length), null);
      await record('later-' + key.slice(BUILD_PREFIX.length), null);
      await caches.delete(key);
    }
}

self.addEventListener('install', (event) => {
  event.waitUntil(networkBuild().catch(() => {}).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(tidy());
});

// A file of build NAME from the cache; one of its "later" files from the
// network the first time, then kept with the build.
async function fromBuild(name, path, request) {
  if (!name)
    return fetch(request);
  const c = await caches.open(BUILD_PREFIX + name);
  const url = new URL(path, scope).href;
  const hit = await c.match(url);
  if (hit)
    return hit;
  const later = JSON.parse((await record('later-' + name)) || '[]');
  const r = await fetch(request);
  if (r.ok && later.includes(path))
    await c.put(url, r.clone());
  return r;
}

self.addEventListener('fetch', (event) => {
  const path = event.request.method === 'GET' ? pathOf(event.request.url) : null;
  if (path === null || path === BUILD_FILE || path === 'sw.js')
    return;
  if (event.request.mode === 'navigate') {
    event.respondWith((async () => {
      let name;
      try {
        name = await withDeadline(networkBuild(), NETWORK_WAIT_MS);
      } catch (e) {
        name = await record('newest');
      }
      if (name && event.resultingClientId)
        await record('page-' + event.resultingClientId, name);
      event.waitUntil(tidy(event.resultingClientId));
      return fromBuild(name, path, event.request);
    })());
    return;
  }
  event.respondWith((async () => {
    const name = (event.clientId && (await record('page-' + event.clientId))) ||
                 (await record('newest'));
    return fromBuild(name, path, event.request);
  })());
});
