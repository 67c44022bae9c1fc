// The reward type in an ad server's fill is outside text: kept only cut and
// cleaned, whatever the server sends.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "banner_png.h"
#include "engine/outside_text.h"
#include "platform/ads/rewarded_creative.h"
#include "platform/http/http_client.h"
#include "wallet/tls_test_support.h"

namespace {

// Serves a fill and its picture from a local TLS peer, loads them through the real HTTP client and
// compares the reward type that was kept with the expected one. Each case has its own peer, client
// and load, so nothing carries over between them. Both routes are set before the peer starts, and
// the load is polled until it finishes.
TEST(RewardType, AHostileRewardTypeIsKeptCutAndCleaned) {
  // A long type keeps 31 characters and gains an ellipsis: the forged line is cut right after
  // "[error]", once its line break has become a space. The NUL case gives its length of 6, or the
  // string would end at "co".
  const struct {
    const char* name;
    std::string type;
    std::string kept;
  } cases[] = {
      {"plain", "continue", "continue"},
      {"forged log line", "continue\n[12:00:00.000] [error] forged",
       "continue [12:00:00.000] [error]\u2026"},
      {"escape codes",
       "\x1b[2J\x1b]0;t\x07"
       "coins",
       "coins"},
      {"NUL", std::string("co\0ins", 6), "coins"},
      {"900 KB", std::string(900 * 1024, 'x'), std::string(31, 'x') + "\u2026"},
  };
  const std::string png = walletdev::EncodeRgbPng(4, 4, [](int, int) {
    return walletdev::PngRgb{1, 2, 3};
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TlsPeer peer{testsupport::TrustedCerts()};
    peer.server().Get("/fill", [&](const httplib::Request&, httplib::Response& res) {
      res.set_content(nlohmann::json{{"fill", true},
                                     {"image", peer.base() + "/creative.png"},
                                     {"duration", 5},
                                     {"reward", {{"type", c.type}, {"amount", 1}}}}
                          .dump(),
                      "application/json");
    });
    peer.server().Get("/creative.png", [&](const httplib::Request&, httplib::Response& res) {
      res.set_content(png, "image/png");
    });
    peer.Start();
    platform::HttpClientOptions options;
    options.caFile = testsupport::TrustedCerts().caFile;
    options.connectTimeoutSeconds = 5;
    options.stallTimeoutSeconds = 3;
    // The limit of 1,048,576 bytes lets the 921,600-byte type through, so it is the cleaning that
    // shortens it and not a refused body.
    options.maxBodyBytes = 1024 * 1024;
    platform::HttpClient http{options};
    platform::ads::RewardedCreativeLoad load(http, peer.base() + "/fill", "primary");
    // The comma operator polls first and then returns whether the load has finished.
    ASSERT_TRUE(testsupport::PumpUntil(http, [&] { return load.Poll(), load.finished(); }));
    // An odd reward type must not fail the load: the creative still arrives, with only the text
    // changed.
    ASSERT_EQ(load.state(), platform::ads::RewardedCreativeLoad::State::kLoaded) << load.error();
    EXPECT_EQ(load.creative().rewardType, c.kept);
  }
}

}  // namespace
