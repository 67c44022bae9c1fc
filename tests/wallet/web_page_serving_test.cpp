// The local services server hands out the browser build under /play/: each
// file with the type a browser needs (the wasm as application/wasm, or the
// browser refuses to compile it streaming), as its stored brotli or gzip copy
// when the browser takes one, cached for good when its name carries its
// content's hash and checked again otherwise, and nothing but the regular
// files inside the page's folder whatever the path says.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "wallet/local_server.h"

namespace {

constexpr const char* kSecret = "kept outside the page folder";

void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class WebPageServingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path site = tmp.path() / "site";
    std::filesystem::create_directories(site / "sub");
    Write(site / "index.html", "<!doctype html><title>page</title>");
    Write(site / "nimbora.js", "var createNimbora;");
    Write(site / "nimbora.wasm", std::string("\0asm\1\0\0\0", 8));
    Write(site / "nimbora.data", "packed files");
    Write(site / "deployment.json", "{}");
    Write(site / "sub" / "inner.txt", "inner");
    Write(tmp.path() / "secret.txt", kSecret);
    Write(tmp.path() / "wallet.db.txt", kSecret);
    // The hashed game files with their compressed copies (contents that tell
    // the copies apart: the server sends what is stored, as it is).
    Write(site / "nimbora.0123abcd.wasm", "wasm as stored");
    Write(site / "nimbora.0123abcd.wasm.br", "wasm brotli");
    Write(site / "nimbora.0123abcd.wasm.gz", "wasm gzip");
    Write(site / "nimbora.89abcdef.js", "js as stored");
    Write(site / "nimbora.89abcdef.js.br", "js brotli");
    Write(site / "nimbora.worker.4567cdef.js", "worker as stored");
    Write(site / "nimbora.worker.4567cdef.js.br", "worker brotli");
    Write(site / "index.html.gz", "page gzip");
    // What a page folder may hold that no browser is to get.
    Write(site / ".env", kSecret);
    std::filesystem::create_directories(site / ".git");
    Write(site / ".git" / "config", kSecret);
    std::filesystem::create_symlink(tmp.path() / "secret.txt", site / "linked.txt");
    std::filesystem::create_symlink(site / "sub" / "inner.txt", site / "inside-link.txt");
    std::filesystem::create_directory_symlink(tmp.path(), site / "linked-dir");
    std::filesystem::create_symlink(tmp.path() / "secret.txt", site / "nimbora.89abcdef.js.gz");

    walletdev::WalletServerOptions options =
        testsupport::TestServerOptions((tmp.path() / "wallet.db").string());
    options.webRoot = site.string();
    service = std::make_unique<walletdev::WalletServer>(options);
    port = runner.Start([this] { return service->Bind(0); }, [this] { service->Serve(); },
                        [this] { return service->IsRunning(); }, [this] { service->Stop(); });
  }

  /// The response as sent, undecoded, to a browser taking `acceptEncoding`.
  httplib::Result Get(const std::string& path, const std::string& acceptEncoding = "identity",
                      const httplib::Headers& extra = {}) {
    httplib::SSLClient client("127.0.0.1", port);
    client.set_ca_cert_path(testsupport::TrustedCerts().caFile.c_str());
    client.enable_server_certificate_verification(true);
    client.set_decompress(false);
    httplib::Headers headers = extra;
    headers.emplace("Accept-Encoding", acceptEncoding);
    return client.Get(path, headers);
  }

  testsupport::TempDir tmp;
  std::unique_ptr<walletdev::WalletServer> service;
  testsupport::BackgroundServer runner;
  int port = 0;
};

TEST_F(WebPageServingTest, ServesEachFileWithTheTypeTheBrowserNeeds) {
  struct Case {
    const char* path;
    const char* type;
  };
  for (const Case& c :
       {Case{"/play/", "text/html"}, Case{"/play/index.html", "text/html"},
        Case{"/play/nimbora.js", "text/javascript"}, Case{"/play/nimbora.wasm", "application/wasm"},
        Case{"/play/nimbora.data", "application/octet-stream"},
        Case{"/play/deployment.json", "application/json"}}) {
    SCOPED_TRACE(c.path);
    auto res = Get(c.path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), c.type);
    // A rebuilt page reaches the browser at once.
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-cache");
    EXPECT_FALSE(res->has_header("Content-Encoding"));
    // Without isolation the browser gives the page no shared memory, and the
    // game's workers cannot start.
    EXPECT_EQ(res->get_header_value("Cross-Origin-Opener-Policy"), "same-origin");
    EXPECT_EQ(res->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp");
    EXPECT_EQ(res->get_header_value("Cross-Origin-Resource-Policy"), "same-origin");
  }
  auto wasm = Get("/play/nimbora.wasm");
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->body, std::string("\0asm\1\0\0\0", 8));

  // The bare address leads to the folder, whose relative links then resolve.
  auto bare = Get("/play");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->status, 302);
  EXPECT_EQ(bare->get_header_value("Location"), "/play/");
}

TEST_F(WebPageServingTest, NothingOutsideThePageFolderIsServed) {
  for (const char* path : {"/play/../secret.txt",
                           "/play/..%2fsecret.txt",
                           "/play/.env",
                           "/play/.git/config",
                           "/play/%2eenv",
                           "/play/linked.txt",
                           "/play/linked-dir/secret.txt",
                           "/play/linked-dir/../secret.txt",
                           "/play/inside-link.txt",
                           "/play/index.html%00.txt",
                           "/play/secret.txt%00",
                           "/play/sub",
                           "/play/sub/",
                           "/play/./index.html",
                           "/play/%2e%2e/secret.txt",
                           "/play/%2E%2E%2Fsecret.txt",
                           "/play/sub/../../secret.txt",
                           "/play/..\\secret.txt",
                           "/play/....//secret.txt",
                           "/play//secret.txt",
                           "/play/%00/../secret.txt",
                           "/secret.txt",
                           "/play/../wallet.db.txt",
                           "/play/nimbora.wasm/../../secret.txt"}) {
    SCOPED_TRACE(path);
    auto res = Get(path);
    if (!res) continue;  // a refused connection serves nothing either
    EXPECT_NE(res->status, 200);
    EXPECT_EQ(res->body.find(kSecret), std::string::npos);
  }
  // A plain path inside the folder is still served.
  auto inner = Get("/play/sub/inner.txt");
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->status, 200);
  EXPECT_EQ(inner->body, "inner");
  // A link posing as a compressed copy is never sent in its file's place.
  auto js = Get("/play/nimbora.89abcdef.js", "gzip");
  ASSERT_TRUE(js);
  EXPECT_EQ(js->body, "js as stored");
  EXPECT_FALSE(js->has_header("Content-Encoding"));
}

TEST_F(WebPageServingTest, SendsTheStoredCopyTheBrowserTakesAndCachesHashedFilesForGood) {
  constexpr const char* kForGood = "public, max-age=31536000, immutable";
  struct Case {
    const char* path;
    const char* accept;
    const char* encoding;  // Content-Encoding sent, "" for none
    const char* body;
    const char* type;
    const char* cache;
  };
  const Case cases[] = {
      // Brotli first where the browser takes it, gzip next, the file itself last.
      {"/play/nimbora.0123abcd.wasm", "gzip, deflate, br", "br", "wasm brotli", "application/wasm",
       kForGood},
      {"/play/nimbora.0123abcd.wasm", "gzip, deflate", "gzip", "wasm gzip", "application/wasm",
       kForGood},
      {"/play/nimbora.0123abcd.wasm", "identity", "", "wasm as stored", "application/wasm",
       kForGood},
      {"/play/nimbora.0123abcd.wasm", "", "", "wasm as stored", "application/wasm", kForGood},
      // Weights: a coding at q=0 is refused, "*" takes the codings not named.
      {"/play/nimbora.0123abcd.wasm", "br;q=0, gzip;q=0.5", "gzip", "wasm gzip", "application/wasm",
       kForGood},
      {"/play/nimbora.0123abcd.wasm", "BR ; Q=0 , *", "gzip", "wasm gzip", "application/wasm",
       kForGood},
      {"/play/nimbora.0123abcd.wasm", "*;q=0", "", "wasm as stored", "application/wasm", kForGood},
      // A file without the copy asked for goes as it is, or as the copy it has.
      {"/play/nimbora.89abcdef.js", "gzip", "", "js as stored", "text/javascript", kForGood},
      {"/play/nimbora.89abcdef.js", "br, gzip", "br", "js brotli", "text/javascript", kForGood},
      // A hash after a name of several parts (the workers' script).
      {"/play/nimbora.worker.4567cdef.js", "br", "br", "worker brotli", "text/javascript",
       kForGood},
      // The page is checked again on every load, compressed or not.
      {"/play/", "br, gzip", "gzip", "page gzip", "text/html", "no-cache"},
      {"/play/index.html", "identity", "", "<!doctype html><title>page</title>", "text/html",
       "no-cache"},
      {"/play/deployment.json", "br, gzip", "", "{}", "application/json", "no-cache"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " accepting \"" + c.accept + "\"");
    auto res = Get(c.path, c.accept);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Encoding"), c.encoding);
    EXPECT_EQ(res->body, c.body);
    EXPECT_EQ(res->get_header_value("Content-Type"), c.type);
    EXPECT_EQ(res->get_header_value("Cache-Control"), c.cache);
  }
  // Caches keep one copy per encoding of a file that has compressed copies.
  auto wasm = Get("/play/nimbora.0123abcd.wasm", "br");
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->get_header_value("Vary"), "Accept-Encoding");

  // A page checked again costs no body while it is unchanged.
  auto page = Get("/play/", "gzip");
  ASSERT_TRUE(page);
  const std::string tag = page->get_header_value("ETag");
  ASSERT_FALSE(tag.empty());
  auto again = Get("/play/", "gzip", {{"If-None-Match", tag}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 304);
  EXPECT_TRUE(again->body.empty());
  // The tag names the copy: the plain page is another one.
  auto plain = Get("/play/", "identity", {{"If-None-Match", tag}});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->status, 200);
  EXPECT_EQ(plain->body, "<!doctype html><title>page</title>");
}

}  // namespace
