// The offline copy's service worker in a fake scope: it keeps exactly the
// page's files at its install, answers the page's own requests from that
// copy first (a stalled network holds nothing up), goes to the network for
// what it does not keep, and drops the copies of other releases.
import assert from 'node:assert';
import fs from 'node:fs';
import {test} from 'node:test';
import vm from 'node:vm';

const source = fs.readFileSync(new URL('offline_worker.js', import.meta.url), 'utf8');
const kFiles = ['index.html', 'page.js', 'shiftenc.js'];

function fakeScope(release) {
  const stores = new Map([['ciphers-old', new Map()], ['other-site', new Map()]]);
  const listeners = {};
  const scope = {
    fetched: [], skipped: false, claimed: false,
    registration: {scope: 'https://example.test/ciphers/'},
    addEventListener: (type, listener) => { listeners[type] = listener; },
    skipWaiting: async () => { scope.skipped = true; },
    clients: {claim: async () => { scope.claimed = true; }},
  };
  const cacheOf = (name) => {
    if (!stores.has(name)) stores.set(name, new Map());
    const store = stores.get(name);
    return {
      addAll: async (requests) => {
        for (const request of requests) store.set(request.url, 'kept ' + request.url);
      },
      match: async (file) => store.get(file),
    };
  };
  const context = vm.createContext({
    self: scope, URL,
    kOffline: {release, files: kFiles},
    Request: class { constructor(url, init) { this.url = url; this.init = init; } },
    caches: {
      open: async (name) => cacheOf(name),
      has: async (name) => stores.has(name),
      match: async (file, {cacheName}) => (stores.has(cacheName) ? stores.get(cacheName).get(file)
                                                                   : undefined),
      keys: async () => [...stores.keys()],
      delete: async (name) => stores.delete(name),
    },
    // The network never answers.
    fetch: (request) => {
      scope.fetched.push(request.url);
      return new Promise(() => {});
    },
  });
  vm.runInContext(source, context);
  // Runs `type`'s listener: what it answers, or else what it waits for
  // (null if neither), and all it waits for.
  const dispatch = (type, fields = {}) => {
    let answer = null;
    const waits = [];
    const event = {...fields, waitUntil: (promise) => { waits.push(promise); },
                   respondWith: (promise) => { answer = promise; }};
    listeners[type](event);
    dispatch.waits = waits;
    return answer || (waits.length ? Promise.all(waits) : null);
  };
  return {scope, stores, dispatch};
}

test('installed, it keeps the page\'s files; activated, it drops the old release\'s', async () => {
  const {scope, stores, dispatch} = fakeScope('1.0.0-new');
  await dispatch('install');
  assert.deepStrictEqual([...stores.get('ciphers-1.0.0-new').keys()], kFiles);
  await dispatch('activate');
  assert.deepStrictEqual([...stores.keys()].sort(), ['ciphers-1.0.0-new', 'other-site']);
  assert.ok(scope.claimed);
});

test('the page\'s own files come from the copy, whatever the network does', async () => {
  const {scope, dispatch} = fakeScope('1.0.0-new');
  await dispatch('install');
  const cases = [
    ['https://example.test/ciphers/', 'kept index.html'],
    ['https://example.test/ciphers/page.js?v=2', 'kept page.js'],
    ['https://example.test/ciphers/shiftenc.js', 'kept shiftenc.js'],
  ];
  for (const [url, kept] of cases) {
    const answer = await Promise.race([
      dispatch('fetch', {request: {method: 'GET', url}}),
      new Promise((resolve) => setTimeout(() => resolve('the network was asked'), 100)),
    ]);
    assert.strictEqual(answer, kept, url);
  }
  assert.deepStrictEqual(scope.fetched, []);
});

test('what is not the page\'s is left to the browser', () => {
  const {dispatch} = fakeScope('1.0.0-new');
  for (const request of [
    {method: 'GET', url: 'https://example.test/ciphers/notes.txt'},
    {method: 'GET', url: 'https://example.test/elsewhere/page.js'},
    {method: 'GET', url: 'https://other.test/ciphers/page.js'},
    {method: 'POST', url: 'https://example.test/ciphers/page.js'},
  ]) {
    assert.strictEqual(dispatch('fetch', {request}), null, request.method + ' ' + request.url);
  }
});

test('a copy gone from the browser\'s storage is made again at the next visit', async () => {
  const {stores, dispatch} = fakeScope('1.0.0-new');
  await dispatch('install');
  stores.delete('ciphers-1.0.0-new');
  // A visit while it is gone goes to the network, and keeps the copy again.
  const answer = dispatch('fetch', {request: {method: 'GET', url: 'https://example.test/ciphers/'}});
  await Promise.all(dispatch.waits);
  assert.deepStrictEqual([...stores.get('ciphers-1.0.0-new').keys()], kFiles);
  void answer;
});
