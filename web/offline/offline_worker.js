// The page's copy of itself for a visit with no network: a service worker,
// which a page served over http or https registers (a page from a folder
// has none). `kOffline`, put before this by offline_files.mjs, names the
// release (the hash of the page's files) and the files, exactly the page's
// folder. It keeps them at its install, and answers the page's requests
// for them from that copy first, so that a classroom's failing network
// does not hold the page up.
//
// A new release is a new worker: it keeps its own copy and takes over, and
// each page opened from then on is the new release. A page that is open
// already stays the release it started with, for every file it still
// loads (a program's module, say), until it is loaded again: the worker
// keeps which release each open page is, and drops an old copy once no
// open page is of it. A copy gone from the browser's storage is made
// again at the next visit that reaches the network.
'use strict';

const kCacheName = 'ciphers-' + kOffline.release;
// Which release each page is, by its client id, kept in a cache of its own
// so that it outlives this worker's restarts.
const kPagesCache = 'ciphers-pages';
const kPagesEntry = 'pages';

function keepCopy() {
  return caches.open(kCacheName)
      .then((cache) => cache.addAll(kOffline.files.map((file) => new Request(file,
                                                                       {cache: 'reload'}))));
}

// A page is kept as being of its release from the moment it is opened:
// the browser lists it among the open pages only a moment later, and a
// page it has never listed is kept this long.
const kNewPageMs = 60 * 1000;

function readPages() {
  return caches.open(kPagesCache)
      .then((cache) => cache.match(kPagesEntry))
      .then((kept) => (kept ? kept.json() : {}));
}

// The pages' releases, changed one change at a time: `change(pages)` may
// alter the map ({id: {release, since, seen}}), and the promise resolves
// to it once it is kept.
let pagesChanged = Promise.resolve({});
function changePages(change) {
  pagesChanged = pagesChanged.catch(() => {})
      .then(readPages)
      .then((pages) => {
        change(pages);
        return caches.open(kPagesCache)
            .then((cache) => cache.put(kPagesEntry, new Response(JSON.stringify(pages))))
            .then(() => pages);
      });
  return pagesChanged;
}

function releaseOf(clientId) {
  if (!clientId) return Promise.resolve(kOffline.release);
  return pagesChanged.catch(() => {})
      .then(readPages)
      .then((pages) => (pages[clientId] ? pages[clientId].release : kOffline.release));
}

// Forgets the pages no longer open, and drops the copies no open page is
// of: every release's but this one's.
function dropUnused() {
  return self.clients.matchAll({type: 'window', includeUncontrolled: true})
      .then((open) => {
        const ids = new Set(open.map((client) => client.id));
        const now = Date.now();
        return changePages((pages) => {
          for (const [id, page] of Object.entries(pages)) {
            if (ids.has(id)) page.seen = true;
            else if (page.seen || now - page.since > kNewPageMs) delete pages[id];
          }
        });
      })
      .then((pages) => {
        const used = new Set(Object.values(pages).map((page) => 'ciphers-' + page.release));
        used.add(kCacheName);
        used.add(kPagesCache);
        return caches.keys().then((names) => Promise.all(names
            .filter((name) => name.startsWith('ciphers-') && !used.has(name))
            .map((name) => caches.delete(name))));
      });
}

self.addEventListener('install', (event) => {
  event.waitUntil(keepCopy().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(dropUnused().then(() => self.clients.claim()));
});

// The page's own files only: the file named by the path under the
// worker's scope (the folder itself is index.html), whatever the query.
function pageFile(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const file = url.pathname.slice(scope.pathname.length) || 'index.html';
  return kOffline.files.includes(file) ? file : null;
}

// `file` of `release`, from its copy; from the network where that has gone.
function answer(file, release, request) {
  return caches.match(file, {cacheName: 'ciphers-' + release})
      .then((kept) => kept || fetch(request));
}

self.addEventListener('fetch', (event) => {
  const file = pageFile(event.request);
  if (!file) return;
  if (event.request.mode !== 'navigate') {
    event.respondWith(releaseOf(event.clientId)
        .then((release) => answer(file, release, event.request)));
    return;
  }
  // A page opened now is this release for its life.
  const page = event.resultingClientId;
  event.waitUntil(caches.has(kCacheName)
      .then((kept) => kept || keepCopy())
      .then(() => page && changePages((pages) => {
        pages[page] = {release: kOffline.release, since: Date.now()};
      }))
      .then(dropUnused)
      .catch(() => {}));
  event.respondWith(answer(file, kOffline.release, event.request));
});
