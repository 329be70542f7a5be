// The page's service worker: keeps the current version of the site in the browser, so that the
// page opens offline (its records are in the browser's storage already, which this never
// touches). tools/web/finish_site.py writes in the version and its files.
//
// Every file but the page itself has a name that changes with its content: those are taken from
// the cache. The page is asked of the network first, so that a visit online always gets the newest
// version (whose new files the network gives); offline, the kept page opens. A new version of
// this worker keeps the new version's files and then drops the old ones.
'use strict';

const siteVersion = 'SITE_VERSION';
const siteFiles = ['SITE_FILES'];
const cachePrefix = 'tarvelin-';
const cacheName = cachePrefix + siteVersion;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(siteFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(cachePrefix) && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(() =>
      caches.open(cacheName).then((cache) => cache.match('./')).then((kept) => kept || Response.error())));
    return;
  }
  event.respondWith(caches.open(cacheName).then((cache) => cache.match(request)).then((kept) => kept || fetch(request)));
});
