// The page's copy of itself for a visit with no network: a service worker,
// which a page served over http or https registers (a page from a folder
// has none). `kOffline`, put before this by offline_files.mjs, names the
// release (the hash of the page's files) and the files, exactly the page's
// folder. It keeps them at its install, and answers the page's requests
// for them from that copy first, so that a classroom's failing network
// does not hold the page up. A new release is a new worker: it keeps its
// own copy, takes over, and drops the old, and the next visit is the new
// release. A copy gone from the browser's storage is made again.
'use strict';

const kCacheName = 'ciphers-' + kOffline.release;

function keepCopy() {
  return caches.open(kCacheName)
      .then((cache) => cache.addAll(kOffline.files.map((file) => new Request(file,
                                                                       {cache: 'reload'}))));
}

self.addEventListener('install', (event) => {
  event.waitUntil(keepCopy().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('ciphers-') &&
                                                          name !== kCacheName)
          .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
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

self.addEventListener('fetch', (event) => {
  const file = pageFile(event.request);
  if (!file) return;
  // A copy that the browser evicted, or a person deleted, is made again
  // at the next visit that reaches the network.
  if (file === 'index.html') {
    event.waitUntil(caches.has(kCacheName)
        .then((kept) => kept || keepCopy())
        .catch(() => {}));
  }
  event.respondWith(caches.match(file, {cacheName: kCacheName})
      .then((kept) => kept || fetch(event.request)));
});
