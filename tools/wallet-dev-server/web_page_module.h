#pragma once
// The browser build of the game, served by the local services server under
// /play/ so the page and the services share one origin: the page's requests
// to the services need no cross-origin permission, and the browser trusts
// both as much as it trusts this server's certificate.
#include <string>

namespace httplib {
class Server;
}

namespace walletdev {

/// Serves the files of `folder` (index.html, nimbora.js, .wasm, .data,
/// deployment.json) at /play/. False when the folder does not exist.
bool MountWebPage(httplib::Server& server, const std::string& folder);

}  // namespace walletdev
