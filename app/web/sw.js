// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the program's files on the device once the page has been opened,
// so that it starts again without the network. The cache's name changes
// with every build, which replaces the files at the next visit online.
'use strict';
const CACHE = 'lichtbrechung-@STAMP@';
const FILES = [@FILES@];

self.addEventListener('install', event => {
    event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
    event.waitUntil(caches.keys()
        .then(keys => Promise.all(keys.filter(key => key.startsWith('lichtbrechung-') && key !== CACHE)
            .map(key => caches.delete(key))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
    if (event.request.method !== 'GET')
        return;
    event.respondWith(caches.open(CACHE)
        .then(cache => cache.match(event.request, { ignoreSearch: true }))
        .then(hit => hit || fetch(event.request)));
});
