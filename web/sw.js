// Keeps the game's files on the phone so the page starts without a network
// and a warm start downloads next to nothing. The build writes its own name
// and file list below (scripts/web/stage-page); a new build is a new worker,
// which the browser finds when it checks this file on the next visit.
//
// The page and its settings come from the network first, so an online visit
// gets a new build at once, and from the cache when there is no network. The
// game files carry their content's hash in their names: once cached they
// never change, so they come from the cache first.
var BUILD = "nimbora-@BUILD@";
var PAGE_FILES = ["./", "deployment.json", "manifest.webmanifest"];
var HASHED_FILES = @HASHED_FILES@;

self.addEventListener("install", function (event) {
  event.waitUntil(
    caches.open(BUILD).then(function (cache) {
      return cache.addAll(PAGE_FILES.concat(HASHED_FILES));
    }).then(function () {
      return self.skipWaiting();
    }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(
    caches.keys().then(function (names) {
      return Promise.all(names.filter(function (name) {
        return name.startsWith("nimbora-") && name !== BUILD;
      }).map(function (name) { return caches.delete(name); }));
    }).then(function () {
      return self.clients.claim();
    }));
});

function isHashed(url) {
  return /\/[A-Za-z0-9_-]+(\.[A-Za-z0-9_-]+)*\.[0-9a-f]{8,64}\.[A-Za-z0-9]+$/.test(url.pathname);
}

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET") return;
  var url = new URL(request.url);
  // Only the page's own files; the game's service requests go to the network as they are.
  if (url.origin !== self.location.origin || !url.pathname.startsWith(new URL("./", self.location).pathname)) return;
  if (url.pathname.indexOf("/api/") >= 0) return;
  if (isHashed(url)) {
    event.respondWith(caches.open(BUILD).then(function (cache) {
      return cache.match(request).then(function (hit) {
        return hit || fetch(request).then(function (res) {
          if (res.ok) cache.put(request, res.clone());
          return res;
        });
      });
    }));
    return;
  }
  // The page itself is cached under "./" whatever its query (?seed=...).
  var key = request.mode === "navigate" ? new URL("./", self.location).href : request;
  event.respondWith(fetch(request).then(function (res) {
    if (res.ok) {
      var copy = res.clone();
      caches.open(BUILD).then(function (cache) { cache.put(key, copy); });
    }
    return res;
  }, function () {
    return caches.open(BUILD).then(function (cache) {
      return cache.match(key, { ignoreSearch: true }).then(function (hit) {
        return hit || Response.error();
      });
    });
  }));
});
