// The local ad server's fill share: a network set to fill some of its
// rewarded requests answers "no fill" to the others, spread over the
// requests and in the same order every time the server starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "wallet/local_server.h"

namespace {

/// Whether each of `count` rewarded requests to a fresh server was filled.
std::vector<bool> Fills(int percent, int count) {
  testsupport::TempDir dir;
  walletdev::WalletServerOptions options =
      testsupport::TestServerOptions((dir.path() / "wallet.db").string());
  options.ads.secondary.fillPercent = percent;
  walletdev::WalletServer server(options);
  testsupport::BackgroundServer runner;
  const int port = runner.Start([&] { return server.Bind(0); }, [&] { server.Serve(); },
                                [&] { return server.IsRunning(); }, [&] { server.Stop(); });
  httplib::SSLClient client("127.0.0.1", port);
  client.set_ca_cert_path(testsupport::TrustedCerts().caFile.c_str());
  client.enable_server_certificate_verification(true);
  std::vector<bool> fills;
  for (int i = 0; i < count; ++i) {
    auto res = client.Get("/ads/v1/rewarded?network=secondary&unit=default");
    EXPECT_TRUE(res && res->status == 200);
    if (!res) break;
    fills.push_back(nlohmann::json::parse(res->body).value("fill", false));
  }
  return fills;
}

TEST(AdsModuleFill, TheFillShareHoldsAndRepeatsFromStartToStart) {
  struct Case {
    int percent, fewest, most;
  };
  constexpr int kRequests = 50;
  for (const Case& c : {Case{100, kRequests, kRequests}, Case{0, 0, 0}, Case{60, 20, 40}}) {
    const std::vector<bool> first = Fills(c.percent, kRequests);
    const int filled = static_cast<int>(std::count(first.begin(), first.end(), true));
    EXPECT_GE(filled, c.fewest) << c.percent << "%";
    EXPECT_LE(filled, c.most) << c.percent << "%";
    EXPECT_EQ(Fills(c.percent, kRequests), first) << c.percent << "%: the same order again";
  }
}

}  // namespace
