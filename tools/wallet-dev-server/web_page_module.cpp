#include "web_page_module.h"

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "web_page_files.h"

namespace walletdev {

namespace fs = std::filesystem;

namespace {

constexpr const char* kForGood = "public, max-age=31536000, immutable";
// A rebuilt page must reach the browser at once, not after a cache expires.
constexpr const char* kCheckAgain = "no-cache";

/// Changes whenever the copy sent changes: its size, time and encoding.
std::string EntityTag(const fs::path& copy, const std::string& encoding) {
  std::error_code ec;
  const auto size = fs::file_size(copy, ec);
  const auto time = fs::last_write_time(copy, ec).time_since_epoch().count();
  return "\"" + std::to_string(size) + "-" + std::to_string(time) + "-" +
         (encoding.empty() ? "id" : encoding) + "\"";
}

void ServeFile(const fs::path& root, const httplib::Request& req, httplib::Response& res) {
  const auto file = ResolvePageFile(root, req.matches[1]);
  if (!file) {
    res.status = 404;
    return;
  }
  const PageFileCopy copy = PickStoredEncoding(*file, req.get_header_value("Accept-Encoding"));
  std::ifstream in(copy.path, std::ios::binary);
  if (!in) {
    res.status = 404;
    return;
  }
  const std::string name = file->filename().string();
  res.set_header("Cache-Control", IsContentHashedName(name) ? kForGood : kCheckAgain);
  // The game's workers share its memory, which a browser allows only to a
  // page isolated from other origins: its own window group, and only
  // resources that agree to be embedded (its own files all are).
  res.set_header("Cross-Origin-Opener-Policy", "same-origin");
  res.set_header("Cross-Origin-Embedder-Policy", "require-corp");
  res.set_header("Cross-Origin-Resource-Policy", "same-origin");
  fs::path br = *file, gz = *file;
  br += ".br";
  gz += ".gz";
  std::error_code ec;
  if (fs::exists(br, ec) || fs::exists(gz, ec)) res.set_header("Vary", "Accept-Encoding");
  const std::string tag = EntityTag(copy.path, copy.encoding);
  res.set_header("ETag", tag);
  if (req.get_header_value("If-None-Match") == tag) {
    res.status = 304;
    return;
  }
  if (!copy.encoding.empty()) res.set_header("Content-Encoding", copy.encoding);
  // Sent through a provider of known length: the server compresses plain
  // bodies of text types on its own, which would encode a stored copy twice.
  auto body = std::make_shared<std::string>(std::istreambuf_iterator<char>(in),
                                            std::istreambuf_iterator<char>());
  res.set_content_provider(body->size(), PageContentType(*file).c_str(),
                           [body](size_t offset, size_t length, httplib::DataSink& sink) {
                             return sink.write(body->data() + offset, length);
                           });
}

}  // namespace

bool MountWebPage(httplib::Server& server, const std::string& folder) {
  std::error_code ec;
  const fs::path root = fs::canonical(folder, ec);
  if (ec || !fs::is_directory(root, ec)) return false;
  auto handler = [root](const httplib::Request& req, httplib::Response& res) {
    ServeFile(root, req, res);
  };
  // At "/play/" with its slash: at "/play" the bare address would get the
  // page itself, whose relative links then miss the folder (/nimbora.js).
  server.Get(R"(/play/(.*))", handler);
  server.Get("/play",
             [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/play/"); });
  return true;
}

}  // namespace walletdev
