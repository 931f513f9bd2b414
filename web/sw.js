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
// A deploy that changes this file puts a new worker beside the old one,
// and both work: they take turns (a lock of the browser's), and a page just
// being loaded, which neither sees yet, keeps its build. The new one takes
// over once no page of the site is open, never while one is being loaded:
// a page whose worker is replaced as its navigation is answered may ask
// the network for its files (Firefox), and without one never starts. The
// old one goes on keeping each new build meanwhile.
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
// How long a page's record, and its build, stay while the page is not yet
// among the worker's clients: from its navigation's answer until its
// document is there, which a busy machine may take seconds over.
const STARTING_MS = 60e3;
// The lock the workers of the page take turns by.
const TURN_LOCK = 'quorvel-turn';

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

// The build page id started with, when (Date.now), and whether the page
// has been seen among the worker's clients since; or null.
async function pageRecord(id) {
  const text = await record('page-' + id);
  if (text === null)
    return null;
  try {
    const {build, at, seen} = JSON.parse(text);
    return {build: String(build), at: Number(at), seen: !!seen};
  } catch {
    // An older worker's record: the build's name alone.
    return {build: text, at: 0, seen: true};
  }
}

const setPageRecord = (id, build, at = Date.now(), seen = false) =>
  record('page-' + id, JSON.stringify({build, at, seen}));

// Runs job once every job given before it has ended, this worker's or
// another's of the page: a build is put in place whole, recorded whole and
// made the newest in one turn, which the dropping of unused builds never
// comes between. A browser without locks has one worker's turns.
let turns = Promise.resolve();
function inTurn(job) {
  if (self.navigator.locks)
    return self.navigator.locks.request(TURN_LOCK, () => job());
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
  const p = id ? await pageRecord(id) : null;
  return p === null ? record('newest') : p.build;
}

// Tells every page open with an older build than the newest kept, this
// worker's or (a new worker being installed) another's.
async function tellPages() {
  const newest = await record('newest');
  for (const p of await self.clients.matchAll({type: 'window', includeUncontrolled: true})) {
    const mine = await pageRecord(p.id);
    if (mine && mine.build && mine.build !== newest)
      p.postMessage(NEW_BUILD_MESSAGE);
  }
}

// Drops every build no page uses, other than the newest, and the records
// of pages gone. A page not among the worker's clients is one gone if it
// was seen there before, else one being loaded (`starting`, or any whose
// record is younger than STARTING_MS: another worker's, or one this worker
// answered before another page asked).
function tidy(starting) {
  return inTurn(() => dropUnused(starting));
}

async function dropUnused(starting) {
  const newest = await record('newest');
  const live = new Set([newest]);
  const pages = await self.clients.matchAll({type: 'window', includeUncontrolled: true});
  const now = Date.now();
  const records = await caches.open(RECORDS);
  for (const req of await records.keys()) {
    const m = /quorvel-record\/page-(.*)$/.exec(req.url);
    if (!m)
      continue;
    const p = await pageRecord(m[1]);
    if (!p)
      continue;
    const shown = pages.some((c) => c.id === m[1]);
    if (shown && !p.seen)
      await setPageRecord(m[1], p.build, p.at, true);
    if (shown || m[1] === starting || (!p.seen && now - p.at < STARTING_MS))
      live.add(p.build);
    else
      await records.delete(req);
  }
  for (const key of await caches.keys())
    if (key.startsWith(BUILD_PREFIX) && !live.has(key.slice(BUILD_PREFIX.length))) {
      await record('whole-' + key.slice(BUILD_PREFIX.length), null);
      await record('later-' + key.slice(BUILD_PREFIX.length), null);
      await caches.delete(key);
    }
}

// A new worker keeps the network's build before it is put in place, and
// offers it to the pages open with an older one.
self.addEventListener('install', (event) => {
  event.waitUntil(networkBuild().then(tellPages).catch(() => {}));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(tidy());
});

// A file of build NAME from the cache; one of its "later" files from the
// network the first time, then kept with the build.
async function fromBuild(name, path, request) {
  if (!name)
    return fetch(request);
  // A build's cache is looked in, never made anew by the looking.
  const cacheName = BUILD_PREFIX + name;
  const url = new URL(path, scope).href;
  const hit = await caches.match(url, {cacheName});
  if (hit)
    return hit;
  const later = JSON.parse((await record('later-' + name)) || '[]');
  const r = await fetch(request);
  if (r.ok && later.includes(path))
    await inTurn(async () => {
      if (await isWhole(name))
        await (await caches.open(cacheName)).put(url, r.clone());
    });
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
      // The build is chosen and the page's record of it made in one turn:
      // no other worker's turn drops it in between.
      await kept;
      const name = await inTurn(async () => {
        const newest = (await record('newest')) ?? FROM_NETWORK;
        if (event.resultingClientId)
          await setPageRecord(event.resultingClientId, newest);
        return newest;
      });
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
    const [mine, newest] = [await pageRecord(event.source.id), await record('newest')];
    if (mine && mine.build && newest && mine.build !== newest)
      event.source.postMessage(NEW_BUILD_MESSAGE);
    await tidy();
  })());
});
