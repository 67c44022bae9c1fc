// The local services server hands out the browser build under /play/: each
// file with the type a browser needs (the wasm as application/wasm, or the
// browser refuses to compile it streaming), never cached stale, and nothing
// from outside the page's folder whatever the path says.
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

    walletdev::WalletServerOptions options =
        testsupport::TestServerOptions((tmp.path() / "wallet.db").string());
    options.webRoot = site.string();
    service = std::make_unique<walletdev::WalletServer>(options);
    port = runner.Start([this] { return service->Bind(0); }, [this] { service->Serve(); },
                        [this] { return service->IsRunning(); }, [this] { service->Stop(); });
  }

  httplib::Result Get(const std::string& path) {
    httplib::SSLClient client("127.0.0.1", port);
    client.set_ca_cert_path(testsupport::TrustedCerts().caFile.c_str());
    client.enable_server_certificate_verification(true);
    return client.Get(path);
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
  for (const char* path :
       {"/play/../secret.txt", "/play/..%2fsecret.txt", "/play/%2e%2e/secret.txt",
        "/play/%2E%2E%2Fsecret.txt", "/play/sub/../../secret.txt", "/play/..\\secret.txt",
        "/play/....//secret.txt", "/play//secret.txt", "/play/%00/../secret.txt", "/secret.txt",
        "/play/../wallet.db.txt", "/play/nimbora.wasm/../../secret.txt"}) {
    SCOPED_TRACE(path);
    auto res = Get(path);
    if (!res) continue;  // a refused connection serves nothing either
    EXPECT_NE(res->status, 200);
    EXPECT_EQ(res->body.find(kSecret), std::string::npos);
  }
  // A path that stays inside the folder is still served.
  auto inner = Get("/play/sub/../sub/inner.txt");
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->status, 200);
  EXPECT_EQ(inner->body, "inner");
}

}  // namespace
