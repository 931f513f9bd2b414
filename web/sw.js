// SPDX-License-Identifier: Zlib
// SPDX-FileCopyrightText: 2026 The Quorvel developers
// The page's service worker: it keeps a whole build of the page in the
// browser's cache, so a visit without a network plays, and it never mixes
// two builds.
//
// A build is the files that build.json lists, under the build's name (a hash
// of the files, packaging/web/build_list.py). A visit with a build kept
// whole is served that build at once, from the cache, while the worker asks
// the network for build.json behind it; a build not yet kept is fetched
// whole, then kept, and only then used, from the next visit on: each page
// open with an older build is told (web/offline.js offers to reload). A
// visit with no build kept (none could be had whole yet) goes to the
// network, as a visit without a worker does.
// The worker takes its copies from the browser's HTTP cache where it can,
// so a first visit fetches each file once: a file whose name carries its
// content's hash as it is there, any other once the server says it is
// still the same. The files build.json lists as "later" (those a first
// visit does not load) are kept once the page asks for them.
// Each page remembers the build it started with, so a new build that comes
// in meanwhile never reaches it; a build no page uses any more is dropped.
'use strict';

const BUILD_PREFIX = 'quorvel-build-';
// Small records: which build each page started with, which build is newest.
const RECORDS = 'quorvel-records';
const BUILD_FILE = 'build.json';
// What a page served from the network rather than a kept build records
// as its build: its files come from the network too.
const FROM_NETWORK = '';
// What the worker tells a page whose build is no longer the newest kept.
const NEW_BUILD_MESSAGE = 'quorvel-new-build';
// What a page asks the worker when it starts: is there one already?
const NEWER_QUESTION = 'quorvel-newer?';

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

// A name that carries its content's hash (packaging/web/site.py) never
// changes its content.
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

// A file of the build as the server has it now: a hashed one from the HTTP
// cache while the server lets it be kept there (a year, SERVING.txt), any
// other revalidated; build.json always anew. Never "force-cache", which
// would take a failure the cache kept.
async function fresh(path, signal) {
  const cache = path === BUILD_FILE ? 'no-store' : HASHED.test(path) ? 'default' : 'no-cache';
  const r = await fetch(new URL(path, scope), {cache, signal});
  if (!r.ok)
    throw new Error(path + ': HTTP ' + r.status);
  return r;
}

// The builds this worker is fetching now, by name: each fetched once at a
// time.
const filling = new Map();

// Runs job once every job given before it has ended: a build is put in
// place whole, recorded whole and made the newest in one turn, which the
// dropping of unused builds never comes between.
let turns = Promise.resolve();
function inTurn(job) {
  const done = turns.then(job);
  turns = done.catch(() => {});
  return done;
}

// The build the network has now, kept whole first if it was not; throws
// when there is no network or the build cannot be had whole.
async function networkBuild() {
  const list = await (await fresh(BUILD_FILE)).json();
  const name = String(list.build);
  if (!filling.has(name))
    filling.set(name, keepNewest(name, list).finally(() => filling.delete(name)));
  await filling.get(name);
  return name;
}

const isWhole = async (name) => (await record('whole-' + name)) !== null;

// Every file first, then all of them into the cache, then the record that
// the build is whole: a build half fetched is never used. The first file
// that fails stops the others, which would only take the player's network.
// A file already there from an attempt cut short is put again (a build's
// name stands for its files' content), so a build recorded whole never
// misses one. A build found whole but dropped before its turn came is
// fetched again.
async function keepNewest(name, list) {
  for (;;) {
    const files = (await isWhole(name)) ? null : await fetchAll(list);
    const kept = await inTurn(async () => {
      if (!(await isWhole(name))) {
        if (!files)
          return false;
        const c = await caches.open(BUILD_PREFIX + name);
        for (const [f, body] of files) {
          const type = body.type || 'application/octet-stream';
          await c.put(new URL(f, scope).href,
                      new Response(body, {headers: {'Content-Type': type}}));
        }
        await record('later-' + name, JSON.stringify(list.later || []));
        await record('whole-' + name, '1');
      }
      await record('newest', name);
      return true;
    });
    if (kept)
      return;
  }
}

// Every file of the list, each whole, or an error.
async function fetchAll(list) {
  const stop = new AbortController();
  return Promise.all(list.files.map(async (f) =>
    [f, await (await fresh(f, stop.signal)).blob()])).catch((e) => {
    stop.abort();
    throw e;
  });
}

// The build a page started with: FROM_NETWORK, a build's name, or (a page
// the worker has no record of) the newest.
async function pageBuild(id) {
  const b = id ? await record('page-' + id) : null;
  return b === null ? record('newest') : b;
}

// Tells every page open with an older build than the newest kept.
async function tellPages() {
  const newest = await record('newest');
  for (const p of await self.clients.matchAll({type: 'window'})) {
    const b = await record('page-' + p.id);
    if (b && b !== newest)
      p.postMessage(NEW_BUILD_MESSAGE);
  }
}

// Drops every build no page uses, other than the newest; `starting` is a
// page that is being loaded, not yet among the worker's clients.
function tidy(starting) {
  return inTurn(() => dropUnused(starting));
}

async function dropUnused(starting) {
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
    // The build kept is served at once; the network's is fetched behind it
    // and, once whole, offered to the pages open with an older one.
    const kept = record('newest');
    const update = kept.then(() => networkBuild()).then(tellPages).catch(() => {});
    event.waitUntil(update);
    event.respondWith((async () => {
      // Nothing kept yet: the network, as without a worker, and the page's
      // files from there too.
      const name = (await kept) ?? FROM_NETWORK;
      if (event.resultingClientId)
        await record('page-' + event.resultingClientId, name);
      event.waitUntil(tidy(event.resultingClientId));
      return fromBuild(name, path, event.request);
    })());
    return;
  }
  event.respondWith((async () => fromBuild(await pageBuild(event.clientId), path,
                                           event.request))());
});

// A page asks, as it starts, whether a newer build than its own is kept;
// the page it replaced is gone by then, and so may its build be.
self.addEventListener('message', (event) => {
  if (event.data !== NEWER_QUESTION || !event.source)
    return;
  event.waitUntil((async () => {
    const [mine, newest] = [await record('page-' + event.source.id), await record('newest')];
    if (mine && newest && mine !== newest)
      event.source.postMessage(NEW_BUILD_MESSAGE);
    await tidy();
  })());
});
