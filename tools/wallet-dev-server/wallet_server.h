#pragma once
// The local services server: HTTPS on loopback only. Its core is the wallet
// (sign-in, password reset, the third-party purchase, the banner picture and a
// ping); every other outside service (the ad networks, game services,
// analytics) has its own routes and tables. Every refusal is a JSON body
// {"code":N,"message":"..."} with an error status.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads_module.h"
#include "attempt_limits.h"
#include "game_services_module.h"
#include "password_hash.h"
#include "request_deadlines.h"
#include "server_module.h"
#include "wallet_db.h"

namespace httplib {
class SSLServer;
}

namespace walletdev {

struct WalletServerOptions {
  std::string certFile;
  std::string keyFile;
  std::string dbPath;
  int pbkdf2Iterations = kDefaultPbkdf2Iterations;
  /// Applications allowed to take payments.
  std::vector<std::string> appBundleIds = {"games.brackenfold.nimbora"};
  int64_t tokenLifetimeSeconds = 90LL * 24 * 3600;
  /// One line per request on stdout: method, path, status (never bodies).
  bool logRequests = true;
  /// Folder of the browser build to serve at /play/; empty serves none.
  std::string webRoot;
  /// PIN lockout and sign-in slowdown.
  AttemptLimitsOptions limits;
  /// Unix seconds for the attempt limits; the system clock when empty.
  std::function<int64_t()> clock;
  /// How the ad networks answer.
  AdsModuleOptions ads;
  /// Seconds an idle connection is kept open for the next request; Stop()
  /// waits for such connections to close.
  int keepAliveSeconds = 5;
  /// Game services: leaderboards and player sessions.
  GameServicesOptions gameServices;
  /// Slow clients: each request's deadline, connections waiting per address.
  RequestDeadlineOptions deadlines;
  /// Scheme, host and port of this server as clients reach it, for the
  /// addresses in its replies (never the Host a request names); empty:
  /// https://127.0.0.1 and the bound port.
  std::string origin;
};

/// What a request carried, for tests that check what the client sent.
struct ReceivedRequest {
  std::string method;
  std::string path;
  std::string body;
  std::string authorization;
  std::string contentType;
};

class WalletServer {
 public:
  /// Throws std::runtime_error when the certificate, key or database fail.
  explicit WalletServer(WalletServerOptions options);
  ~WalletServer();
  WalletServer(const WalletServer&) = delete;
  WalletServer& operator=(const WalletServer&) = delete;

  WalletDb& db() { return db_; }
  AdsModule& ads() { return ads_; }
  RequestDeadlines& deadlines() { return deadlines_; }
  /// Binds 127.0.0.1:`port` (0 picks a free port). Returns the port, or -1.
  int Bind(int port);
  /// Serves until Stop(); call after Bind, on the thread that should block.
  bool Serve();
  /// Safe from any thread.
  void Stop();
  /// Serve() has started accepting connections.
  bool IsRunning() const;

  /// Called on a worker thread with every request before it is answered.
  std::function<void(const ReceivedRequest&)> onRequest;

  /// The module of type T, or nullptr (tests and seeding reach its store).
  template <typename T>
  T* Module() const {
    for (const auto& m : modules_) {
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    }
    return nullptr;
  }

 private:
  void Routes();
  int64_t LimitsNow() const;
  void AddModule(std::unique_ptr<ServerModule> module, const ObserveRequest& observe);

  WalletServerOptions options_;
  WalletDb db_;
  AttemptLimits limits_;
  AdsModule ads_;
  std::string bannerPng_;
  // Outlives the server: its workers report to it until they end.
  RequestDeadlines deadlines_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::vector<std::unique_ptr<ServerModule>> modules_;
};

}  // namespace walletdev
