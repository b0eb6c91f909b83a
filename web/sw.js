// The page's service worker: keeps the page's files, so that after one visit the
// game starts without a network. The network comes first (a rebuilt page is the
// one loaded); without one the files kept at the last visit answer.
'use strict';

const VERSION = '@VERSION@';
const CACHE = 'labyrinthe-' + VERSION;
const FILES = @FILES@;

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

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(response => {
    if (response.ok && response.type === 'basic') {
      const copy = response.clone();
      caches.open(CACHE).then(cache => cache.put(request, copy)).catch(() => {});
    }
    return response;
  }).catch(() => caches.open(CACHE)
    .then(cache => cache.match(request, {ignoreSearch: true})
      .then(kept => kept || (request.mode === 'navigate' ? cache.match('index.html') : undefined)))
    .then(kept => kept || Response.error())));
});
