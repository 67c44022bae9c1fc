#pragma once
// The local services server (wallet, game services, analytics) run in-process
// on 127.0.0.1 with the test CA, recording the requests it was sent.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "analytics_module.h"
#include "game_services_module.h"
#include "platform/config/deployment_settings.h"
#include "wallet/tls_test_support.h"
#include "wallet_server.h"

namespace testsupport {

/// A local services server's options for tests: the trusted test certificate,
/// a quick password hash, no request log, its database at `dbPath`.
inline walletdev::WalletServerOptions TestServerOptions(const std::string& dbPath) {
  walletdev::WalletServerOptions options;
  options.certFile = TrustedCerts().certFile;
  options.keyFile = TrustedCerts().keyFile;
  options.dbPath = dbPath;
  options.pbkdf2Iterations = 1000;
  options.logRequests = false;
  return options;
}

class LocalServer {
 public:
  explicit LocalServer(const std::string& dbPath) {
    walletdev::WalletServerOptions options = TestServerOptions(dbPath);
    options.keepAliveSeconds = 1;  // a stop waits for idle connections
    server_ = std::make_unique<walletdev::WalletServer>(options);
    server_->onRequest = [this](const walletdev::ReceivedRequest& r) {
      std::lock_guard lock(mutex_);
      received_.push_back(r);
    };
    port_ = runner_.Start([this] { return server_->Bind(0); }, [this] { server_->Serve(); },
                          [this] { return server_->IsRunning(); }, [this] { server_->Stop(); });
  }
  ~LocalServer() { runner_.Stop(); }

  std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }
  walletdev::GameServicesModule& gameServices() const {
    return *server_->Module<walletdev::GameServicesModule>();
  }
  walletdev::AnalyticsModule& analytics() const {
    return *server_->Module<walletdev::AnalyticsModule>();
  }
  /// Paths of the requests received so far, in order.
  std::vector<std::string> Paths() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& r : received_) out.push_back(r.method + " " + r.path);
    return out;
  }
  int Count(const std::string& methodAndPath) {
    int n = 0;
    for (const auto& p : Paths()) n += p == methodAndPath;
    return n;
  }
  std::vector<walletdev::ReceivedRequest> Received() {
    std::lock_guard lock(mutex_);
    return received_;
  }

  /// Deployment settings that point every service at this server.
  platform::DeploymentSettings Settings() const {
    platform::DeploymentSettings s;
    s.walletBaseUrl = s.gameServicesBaseUrl = s.analyticsBaseUrl = base();
    s.connectivityProbeUrl = base() + "/api/v1/ping";
    s.connectivityCacheSeconds = 5;
    s.caFile = TrustedCerts().caFile;
    s.httpConnectTimeoutSeconds = 5;
    s.httpStallTimeoutSeconds = 3;  // a busy machine can hold an answer back a second
    s.httpMaxBodyBytes = 64 * 1024;
    s.appBundleId = "games.brackenfold.nimbora";
    s.leaderboardId = "local-dev-leaderboard";
    return s;
  }

 private:
  std::unique_ptr<walletdev::WalletServer> server_;
  BackgroundServer runner_;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<walletdev::ReceivedRequest> received_;
};

}  // namespace testsupport
