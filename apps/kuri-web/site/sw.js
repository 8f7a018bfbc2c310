// Keeps the whole site for offline play: every file is cached when the
// worker installs, and answered from the cache first. Every answer carries
// the cross-origin isolation headers the game's threads need.
'use strict';

const VERSION = '@KURI_SITE_VERSION@';
const FILES = @KURI_SITE_FILES@;
const CACHE = 'kuri-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('kuri-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

function isolated(response) {
  if (!response || response.type === 'opaque' || response.status === 0) return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    // The query (script=..., seed=...) does not change the file.
    cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request)).then(isolated)));
});
