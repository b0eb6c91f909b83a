// The page's service worker: keeps the page's files, so that after one visit the
// game starts without a network. The network comes first (a rebuilt page is the
// one loaded); without one, or when it has not answered within 3 s, the files
// kept at the last visit answer.
'use strict';

const VERSION = '@VERSION@';
const CACHE = 'labyrinthe-' + VERSION;
const FILES = @FILES@;
const NETWORK_MS = 3000;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE)
    .then(cache => cache.addAll(FILES.map(name => new Request(name, {cache: 'no-cache'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(name => name.startsWith('labyrinthe-') && name !== CACHE)
                                    .map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// What was kept for a request; a page's address may carry a query.
function kept(request) {
  return caches.open(CACHE).then(cache => cache.match(request, {ignoreSearch: true})
    .then(copy => copy || (request.mode === 'navigate' ? cache.match('index.html') : undefined)));
}

// The network's answer, or the kept copy when the network fails or has not
// answered within NETWORK_MS (a network that takes requests and answers nothing
// would hold the start up to the browser's own time-out). A late answer is still
// kept for the next visit.
function answer(request) {
  return new Promise(resolve => {
    let done = false;
    const give = response => {
      if (done || !response) return;
      done = true;
      clearTimeout(timer);
      resolve(response);
    };
    const timer = setTimeout(() => kept(request).then(give, () => {}), NETWORK_MS);
    fetch(request).then(response => {
      if (response.ok && response.type === 'basic') {
        const copy = response.clone();
        caches.open(CACHE).then(cache => cache.put(request, copy)).catch(() => {});
      }
      give(response);
    }, () => kept(request).then(copy => give(copy || Response.error()), () => give(Response.error())));
  });
}

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
