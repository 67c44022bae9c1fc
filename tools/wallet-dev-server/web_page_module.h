#pragma once
// The browser build of the game, served by the local services server under
// /play/ so the page and the services share one origin: the page's requests
// to the services need no cross-origin permission, and the browser trusts
// both as much as it trusts this server's certificate.
//
// What a phone downloads is what it pays for: each file goes out as its
// stored brotli or gzip copy when the browser takes one (scripts/build-web
// makes them), files named by their content's hash are cached for good, and
// everything else (the page, its settings, its service worker) is checked
// again on every load.
#include <string>

namespace httplib {
class Server;
}

namespace walletdev {

/// Serves the regular files of `folder` (index.html, the hashed game files,
/// deployment.json, the manifest and icons) at /play/. False when the folder
/// does not exist.
bool MountWebPage(httplib::Server& server, const std::string& folder);

}  // namespace walletdev
