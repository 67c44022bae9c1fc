#pragma once
// Shared by the HTTP and wallet tests: certificates made by the project's own
// script into a temporary folder, TLS servers on 127.0.0.1 run on a
// background thread, and a bounded pump for the HTTP client.
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "platform/http/http_client.h"

namespace testsupport {

/// A fresh folder under the system's temp folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nimbora-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct TestCerts {
  std::string caFile;
  std::string certFile;
  std::string keyFile;
};

/// Two unrelated local CAs, each with a 127.0.0.1 certificate, made once per
/// test program with scripts/wallet-dev/make-certs.
inline const TestCerts& Certs(int which) {
  static TempDir dir;
  static TestCerts made[2];
  static bool ready[2] = {false, false};
  if (!ready[which]) {
    std::string out = (dir.path() / ("ca" + std::to_string(which))).string();
    std::string cmd = std::string("'") + NIMBORA_SOURCE_DIR + "/scripts/wallet-dev/make-certs' '" +
                      out + "' > /dev/null";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("make-certs failed");
    made[which] = {out + "/ca.crt", out + "/server.crt", out + "/server.key"};
    ready[which] = true;
  }
  return made[which];
}
inline const TestCerts& TrustedCerts() {
  return Certs(0);
}
inline const TestCerts& OtherCaCerts() {
  return Certs(1);
}

/// Runs `serve` on a thread once `bind` gave a port; `stop` ends it. Waits
/// (bounded) until the server is accepting, so a stop can never be missed.
class BackgroundServer {
 public:
  BackgroundServer() = default;
  ~BackgroundServer() { Stop(); }
  BackgroundServer(const BackgroundServer&) = delete;
  BackgroundServer& operator=(const BackgroundServer&) = delete;

  int Start(const std::function<int()>& bind, std::function<void()> serve,
            std::function<bool()> running, std::function<void()> stop) {
    port_ = bind();
    if (port_ <= 0) throw std::runtime_error("test server could not bind 127.0.0.1");
    stop_ = std::move(stop);
    thread_ = std::thread(std::move(serve));
    for (int i = 0; i < 2000 && !running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return port_;
  }
  void Stop() {
    if (!thread_.joinable()) return;
    stop_();
    thread_.join();
  }
  int port() const { return port_; }

 private:
  std::thread thread_;
  std::function<void()> stop_;
  int port_ = 0;
};

/// A bare httplib TLS server on 127.0.0.1 for tests to give routes to.
/// Handlers that must hang call WaitForRelease(), which the destructor ends.
class TlsPeer {
 public:
  explicit TlsPeer(const TestCerts& certs)
      : server_(certs.certFile.c_str(), certs.keyFile.c_str()) {
    if (!server_.is_valid()) throw std::runtime_error("test TLS server has no certificate");
    // One request per connection: a kept-alive connection would hold the
    // server's shutdown for its whole read time-out.
    server_.set_keep_alive_max_count(1);
    // A client that gave up must not hold a worker (and so the shutdown) long.
    server_.set_read_timeout(1, 0);
    server_.set_write_timeout(1, 0);
  }
  ~TlsPeer() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    released_cv_.notify_all();
    runner_.Stop();
  }
  httplib::SSLServer& server() { return server_; }
  int Start() {
    return runner_.Start([this] { return server_.bind_to_any_port("127.0.0.1"); },
                         [this] { server_.listen_after_bind(); },
                         [this] { return server_.is_running(); }, [this] { server_.stop(); });
  }
  std::string base() const { return "https://127.0.0.1:" + std::to_string(runner_.port()); }
  /// Blocks a handler until the peer shuts down (at most 20 s).
  void WaitForRelease() {
    std::unique_lock lock(mutex_);
    released_cv_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
  }

 private:
  httplib::SSLServer server_;
  BackgroundServer runner_;
  std::mutex mutex_;
  std::condition_variable released_cv_;
  bool released_ = false;
};

/// Runs engine frames (which poll the client) until `done` holds, waiting on
/// the client's sockets between frames. Bounded: gives up after `maxFrames`.
inline bool PumpUntil(engine::Engine& engine, platform::HttpClient& http,
                      const std::function<bool()>& done, int maxFrames = 1500) {
  for (int i = 0; i < maxFrames; ++i) {
    engine.RunFrame(1.0 / 60.0);
    if (done()) return true;
    http.WaitForActivity(10);
  }
  return done();
}

/// The same for a client used on its own.
inline bool PumpUntil(platform::HttpClient& http, const std::function<bool()>& done,
                      int maxRounds = 1500) {
  for (int i = 0; i < maxRounds; ++i) {
    http.Poll();
    if (done()) return true;
    http.WaitForActivity(10);
  }
  return done();
}

}  // namespace testsupport
