// The game's service worker: the first visit stores one build of the game (the
// page, its code and its content) in a cache named after that build, and every
// later visit is served from it, with or without a network. A new build comes
// with a new version of this file; it is cached whole under its own name while
// the old one still serves, takes over only once no page of the old build is
// open, and then deletes the old cache. A page so never runs a mix of builds.
'use strict';

const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = `vorn-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the browser's HTTP cache, so every file is of this build.
    await Promise.all(FILES.map(async (file) => {
      const response = await fetch(new Request(file, { cache: 'reload' }));
      if (!response.ok) throw new Error(`${file}: ${response.status}`);
      await cache.put(file, response);
    }));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('vorn-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The file's path inside the game's folder, where the worker lives.
  const scope = new URL(self.registration.scope).pathname;
  if (!url.pathname.startsWith(scope)) return;
  const file = url.pathname.slice(scope.length) || 'index.html';
  if (!FILES.includes(file)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(file)) ?? fetch(event.request);
  })());
});
