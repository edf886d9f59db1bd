// The page's copy kept in the browser, so that it opens and plays without the network. Every
// file of the site is kept at once, in a cache named for this build; the network comes first
// while there is one, so a new build is the one played as soon as the server has it, and its
// service worker, differing in its build's name, keeps the new files in place of the old. The
// page asks whether it came from the kept copy, and is told when a file of it later does.
'use strict';
var build = '@RL_SITE_BUILD@';
var files = [@RL_SITE_FILES@];
var cacheName = 'rotaletterino-' + build;
var keptCopyClients = new Set();  // the pages the kept copy has served

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(cacheName).then(function(cache) {
    // Past the browser's HTTP cache: the files as this build has them.
    return cache.addAll(files.map(function(f) { return new Request(f, {cache: 'reload'}); }));
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) { return n.indexOf('rotaletterino-') === 0 && n !== cacheName; })
                           .map(function(n) { return caches.delete(n); }));
  }).then(function() { return self.clients.claim(); }));
});

function tellKeptCopy(clientId) {
  if (!clientId || keptCopyClients.has(clientId)) return;
  keptCopyClients.add(clientId);
  self.clients.get(clientId).then(function(client) {
    if (client) client.postMessage({rotaletterino: 'kept-copy', build: build});
  });
}

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).catch(function(error) {
    return caches.open(cacheName).then(function(cache) {
      return cache.match(request, {ignoreSearch: true});
    }).then(function(kept) {
      if (!kept) throw error;
      tellKeptCopy(event.resultingClientId || event.clientId);
      return kept;
    });
  }));
});

self.addEventListener('message', function(event) {
  if (event.data && event.data.rotaletterino === 'served-how' && event.source) {
    event.source.postMessage({rotaletterino: keptCopyClients.has(event.source.id) ? 'kept-copy' : 'network',
                              build: build});
  }
});
