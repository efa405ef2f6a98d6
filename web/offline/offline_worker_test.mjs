// The offline copy's service worker in a fake scope: it keeps exactly the
// page's files at its install, answers the page's own requests from that
// copy first (a stalled network holds nothing up), goes to the network for
// what it does not keep, makes a lost copy again, keeps each open page on
// the release it started with, and drops a release's copy once no open
// page is of it.
import assert from 'node:assert';
import fs from 'node:fs';
import {test} from 'node:test';
import vm from 'node:vm';

const source = fs.readFileSync(new URL('offline_worker.js', import.meta.url), 'utf8');
const kFiles = ['index.html', 'page.js', 'shiftenc.js'];
const kScope = 'https://example.test/ciphers/';

// One browser's storage, which several releases' workers share.
function fakeBrowser() {
  return {stores: new Map([['ciphers-old', new Map()], ['other-site', new Map()]]),
          open: new Set()};
}

function fakeWorker(browser, release) {
  const {stores} = browser;
  const listeners = {};
  const scope = {
    fetched: [], claimed: false,
    registration: {scope: kScope},
    addEventListener: (type, listener) => { listeners[type] = listener; },
    skipWaiting: async () => {},
    clients: {
      claim: async () => { scope.claimed = true; },
      matchAll: async () => [...browser.open].map((id) => ({id})),
    },
  };
  const cacheOf = (name) => {
    if (!stores.has(name)) stores.set(name, new Map());
    const store = stores.get(name);
    return {
      addAll: async (requests) => {
        for (const request of requests) store.set(request.url, release + ' ' + request.url);
      },
      match: async (key) => store.get(key),
      put: async (key, response) => { store.set(key, response); },
    };
  };
  const context = vm.createContext({
    self: scope, URL, Date,
    kOffline: {release, files: kFiles},
    Request: class { constructor(url, init) { this.url = url; this.init = init; } },
    Response: class {
      constructor(text) { this.body = text; }
      async json() { return JSON.parse(this.body); }
    },
    caches: {
      open: async (name) => cacheOf(name),
      has: async (name) => stores.has(name),
      match: async (key, {cacheName}) => (stores.has(cacheName) ? stores.get(cacheName).get(key)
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
  // Runs `type`'s listener, and resolves to what it answers, else once all
  // it waits for is done.
  const dispatch = (type, fields = {}) => {
    let answer = null;
    const waits = [];
    const event = {...fields, waitUntil: (promise) => { waits.push(promise); },
                   respondWith: (promise) => { answer = promise; }};
    listeners[type](event);
    const done = Promise.all(waits);
    return answer ? Promise.all([answer, done]).then(([given]) => given) : done;
  };
  const installed = () => dispatch('install').then(() => dispatch('activate'));
  // A page opened at the folder (which the browser lists among the open
  // pages at once, or not yet), and a file it asks for: the network never
  // answers.
  const open = (id, listed = true) => {
    if (listed) browser.open.add(id);
    return dispatch('fetch', {request: {method: 'GET', url: kScope, mode: 'navigate'},
                              resultingClientId: id});
  };
  const load = (id, file) => Promise.race([
    dispatch('fetch', {request: {method: 'GET', url: kScope + file, mode: 'no-cors'},
                       clientId: id}),
    new Promise((resolve) => setTimeout(() => resolve('the network was asked'), 100)),
  ]);
  return {scope, dispatch, installed, open, load};
}

const releases = (browser) => [...browser.stores.keys()].filter(
    (name) => /^ciphers-\d/.test(name)).sort();

test('installed, it keeps the page\'s files; activated, it drops what no page is of', async () => {
  const browser = fakeBrowser();
  const {scope, installed} = fakeWorker(browser, '1.0.0-new');
  await installed();
  assert.deepStrictEqual([...browser.stores.get('ciphers-1.0.0-new').keys()], kFiles);
  assert.deepStrictEqual(releases(browser), ['ciphers-1.0.0-new']);
  assert.ok(browser.stores.has('other-site'));
  assert.ok(scope.claimed);
});

test('the page\'s own files come from the copy, whatever the network does', async () => {
  const browser = fakeBrowser();
  const worker = fakeWorker(browser, '1.0.0-new');
  await worker.installed();
  const answers = await Promise.all([worker.open('tab'), worker.load('tab', 'page.js?v=2'),
                                     worker.load('tab', 'shiftenc.js')]);
  assert.deepStrictEqual(answers, ['1.0.0-new index.html', '1.0.0-new page.js',
                                   '1.0.0-new shiftenc.js']);
  assert.deepStrictEqual(worker.scope.fetched, []);
});

test('what is not the page\'s is left to the browser', async () => {
  const {dispatch} = fakeWorker(fakeBrowser(), '1.0.0-new');
  for (const request of [
    {method: 'GET', url: kScope + 'notes.txt'},
    {method: 'GET', url: 'https://example.test/elsewhere/page.js'},
    {method: 'GET', url: 'https://other.test/ciphers/page.js'},
    {method: 'POST', url: kScope + 'page.js'},
  ]) {
    assert.deepStrictEqual(await dispatch('fetch', {request}), [],
                           request.method + ' ' + request.url);
  }
});

test('a copy gone from the browser\'s storage is made again at the next visit', async () => {
  const browser = fakeBrowser();
  const worker = fakeWorker(browser, '1.0.0-new');
  await worker.installed();
  browser.stores.delete('ciphers-1.0.0-new');
  // That visit goes to the network; the copy is kept again.
  worker.open('tab');
  while (!browser.stores.has('ciphers-1.0.0-new') ||
         browser.stores.get('ciphers-1.0.0-new').size < kFiles.length) {
    await new Promise((resolve) => setTimeout(resolve, 1));
  }
  assert.deepStrictEqual([...browser.stores.get('ciphers-1.0.0-new').keys()], kFiles);
});

test('an open page keeps its release until loaded again; then the old copy goes', async () => {
  const browser = fakeBrowser();
  const first = fakeWorker(browser, '1.0.0-a');
  await first.installed();
  await first.open('one');
  await first.open('two');
  // A new release takes over while both pages are open.
  const second = fakeWorker(browser, '1.0.0-b');
  await second.installed();
  assert.deepStrictEqual(releases(browser), ['ciphers-1.0.0-a', 'ciphers-1.0.0-b']);
  assert.strictEqual(await second.load('one', 'shiftenc.js'), '1.0.0-a shiftenc.js');
  // Page two loaded again is the new release; page one is still the old.
  browser.open.delete('two');
  assert.strictEqual(await second.open('three'), '1.0.0-b index.html');
  assert.strictEqual(await second.load('three', 'shiftenc.js'), '1.0.0-b shiftenc.js');
  assert.strictEqual(await second.load('one', 'shiftenc.js'), '1.0.0-a shiftenc.js');
  assert.deepStrictEqual(releases(browser), ['ciphers-1.0.0-a', 'ciphers-1.0.0-b']);
  // Once no page of the old release is open, the next visit drops it.
  browser.open.delete('one');
  await second.open('four');
  assert.deepStrictEqual(releases(browser), ['ciphers-1.0.0-b']);
  // A page the browser has not listed yet keeps its release meanwhile.
  browser.open.clear();
  await second.open('five', false);
  const third = fakeWorker(browser, '1.0.0-c');
  await third.installed();
  assert.strictEqual(await third.load('five', 'shiftenc.js'), '1.0.0-b shiftenc.js');
  assert.deepStrictEqual(releases(browser), ['ciphers-1.0.0-b', 'ciphers-1.0.0-c']);
});
