// The offline copy of one published version of the game. web/publish.py fills in the version
// and the version's files (every name but the page's, the manifest's and this one's carries
// its content's hash), so a new version is a new cache: it fills completely before it takes
// over, and the old caches go when it does. The page is answered from the cache first, so the
// game starts at once and offline; a new version is fetched in the background and starts the
// next time.
'use strict';
const kPrefix = 'quarrytrek-';
const kCache = kPrefix + '{{version}}';
const kFiles = {{files}};

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(kPrefix) && n !== kCache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // Any address of the page (with or without index.html, with a query) is the page.
  const key = request.mode === 'navigate' ? new URL('index.html', self.registration.scope).href : request;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(key, { ignoreSearch: request.mode === 'navigate' }))
    .then((kept) => kept || fetch(request)));
});
