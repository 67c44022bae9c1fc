#pragma once
// The local wallet service: HTTPS on loopback only, with sign-in, password
// reset, the third-party purchase, the banner picture and a ping. Every
// refusal is a JSON body {"code":N,"message":"..."} with an error status.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "attempt_limits.h"
#include "password_hash.h"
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

 private:
  void Routes();
  int64_t LimitsNow() const;

  WalletServerOptions options_;
  WalletDb db_;
  AttemptLimits limits_;
  std::string bannerPng_;
  std::unique_ptr<httplib::SSLServer> server_;
};

}  // namespace walletdev
