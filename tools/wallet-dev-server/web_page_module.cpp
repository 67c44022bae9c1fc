#include "web_page_module.h"

#include <httplib.h>

namespace walletdev {

bool MountWebPage(httplib::Server& server, const std::string& folder) {
  server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  server.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
  // A rebuilt page must reach the browser at once, not after a cache expires.
  httplib::Headers headers = {{"Cache-Control", "no-cache"}};
  // Mounted at "/play/" with its slash: at "/play" the bare address would get
  // the page itself, whose relative links then miss the folder (/nimbora.js).
  if (!server.set_mount_point("/play/", folder, headers)) return false;
  server.Get("/play",
             [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/play/"); });
  return true;
}

}  // namespace walletdev
