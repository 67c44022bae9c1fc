// The local services server against clients that misbehave on the wire, over
// real TLS on loopback: connections that drip their request a byte at a time
// are closed at the request's deadline, and never keep a normal client from
// its answer; the addresses in replies are the server's own, whatever Host a
// request names.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "wallet/local_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// A client that sends a byte at a time, `every` apart, until the server
// closes on it: a request's headers after its TLS handshake, or the
// handshake itself.
class Dripper {
 public:
  enum class Drips { kHeaders, kHandshake };
  Dripper(int port, std::chrono::milliseconds every, Drips drips = Drips::kHeaders) {
    thread_ = std::thread([this, port, every, drips] { Run(port, every, drips); });
  }
  ~Dripper() {
    stop_ = true;
    thread_.join();
  }
  bool connected() const { return connected_; }
  bool closedByServer() const { return closed_; }
  double closedAfter() const { return closedAfter_; }

 private:
  void Run(int port, std::chrono::milliseconds every, Drips drips) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    SSL_CTX_load_verify_locations(ctx, testsupport::TrustedCerts().caFile.c_str(), nullptr);
    SSL* ssl = SSL_new(ctx);
    const auto start = Clock::now();
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      if (drips == Drips::kHandshake) {
        connected_ = true;
        DripRaw(fd, every);
      } else {
        SSL_set_fd(ssl, fd);
        connected_ = SSL_connect(ssl) == 1;
      }
    }
    const std::string request =
        "GET /api/v1/ping HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + std::string(4096, 'a');
    for (size_t i = 0; drips == Drips::kHeaders && connected_ && !stop_ && i < request.size();
         ++i) {
      if (SSL_write(ssl, &request[i], 1) <= 0) break;
      // The server's end of the stream shows as the socket turning readable.
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(every.count())) > 0) {
        char c;
        if (SSL_read(ssl, &c, 1) <= 0) break;
      }
    }
    if (connected_ && !stop_) {
      closed_ = true;
      closedAfter_ = std::chrono::duration<double>(Clock::now() - start).count();
    }
    SSL_free(ssl);
    SSL_CTX_free(ctx);
    ::close(fd);
  }

  // The start of a TLS record that announces a long handshake message, then
  // a byte at a time of it.
  void DripRaw(int fd, std::chrono::milliseconds every) {
    const std::string hello =
        std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc", 9) + std::string(500, '\x01');
    for (size_t i = 0; !stop_ && i < hello.size(); ++i) {
      if (::send(fd, &hello[i], 1, MSG_NOSIGNAL) != 1) return;
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(every.count())) > 0) {
        char c;
        if (::recv(fd, &c, 1, 0) <= 0) return;
      }
    }
  }

  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> connected_{false};
  std::atomic<bool> closed_{false};
  std::atomic<double> closedAfter_{0};
};

class WalletConnectionsTest : public ::testing::Test {
 protected:
  void SetUp() override { std::signal(SIGPIPE, SIG_IGN); }
  void Start(walletdev::WalletServerOptions options) {
    service = std::make_unique<walletdev::WalletServer>(std::move(options));
    port = runner.Start([this] { return service->Bind(0); }, [this] { service->Serve(); },
                        [this] { return service->IsRunning(); }, [this] { service->Stop(); });
  }
  walletdev::WalletServerOptions Options() {
    walletdev::WalletServerOptions options =
        testsupport::TestServerOptions((tmp.path() / "wallet.db").string());
    options.keepAliveSeconds = 1;
    return options;
  }
  std::unique_ptr<httplib::SSLClient> Client(int timeoutSeconds) {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
    client->set_ca_cert_path(testsupport::TrustedCerts().caFile.c_str());
    client->enable_server_certificate_verification(true);
    client->set_connection_timeout(timeoutSeconds, 0);
    client->set_read_timeout(timeoutSeconds, 0);
    client->set_write_timeout(timeoutSeconds, 0);
    return client;
  }

  testsupport::TempDir tmp;
  std::unique_ptr<walletdev::WalletServer> service;
  testsupport::BackgroundServer runner;
  int port = 0;
};

TEST_F(WalletConnectionsTest, DrippingConnectionsNeverKeepANormalClientFromItsAnswer) {
  walletdev::WalletServerOptions options = Options();
  options.deadlines.requestSeconds = 3;
  Start(options);
  // More drippers than the server has workers, each a byte every half second
  // (well inside any one read's time-out).
  std::vector<std::unique_ptr<Dripper>> drippers;
  for (int i = 0; i < 24; ++i) {
    drippers.push_back(std::make_unique<Dripper>(
        port, std::chrono::milliseconds(500),
        i % 4 == 3 ? Dripper::Drips::kHandshake : Dripper::Drips::kHeaders));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(800));

  // A normal client, several times while they drip: each answered within its
  // own time-outs, shorter than the drippers' deadline.
  for (int i = 0; i < 3; ++i) {
    auto client = Client(2);
    auto res = client->Get("/api/v1/ping");
    ASSERT_TRUE(res) << "try " << i << ": " << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // Every dripper that got in is closed by its deadline (or made room for others).
  const auto until = Clock::now() + std::chrono::seconds(10);
  auto allClosed = [&] {
    for (const auto& d : drippers) {
      if (d->connected() && !d->closedByServer()) return false;
    }
    return true;
  };
  while (!allClosed() && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  int connected = 0;
  for (const auto& d : drippers) {
    if (!d->connected()) continue;
    ++connected;
    EXPECT_TRUE(d->closedByServer());
    EXPECT_LT(d->closedAfter(), options.deadlines.requestSeconds + 2.0);
  }
  EXPECT_GT(connected, 0);
  EXPECT_GE(service->deadlines().closedSoFar(), connected);
}

TEST_F(WalletConnectionsTest, AKeptAliveConnectionServesRequestsBeyondTheDeadline) {
  walletdev::WalletServerOptions options = Options();
  options.deadlines.requestSeconds = 1;
  options.keepAliveSeconds = 3;
  Start(options);
  auto client = Client(3);
  client->set_keep_alive(true);
  // Each request arrives at once: the deadline is per request, not per connection.
  for (int i = 0; i < 5; ++i) {
    auto res = client->Get("/api/v1/ping");
    ASSERT_TRUE(res) << i;
    EXPECT_EQ(res->status, 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
  }
  EXPECT_EQ(service->deadlines().closedSoFar(), 0);
}

TEST_F(WalletConnectionsTest, AddressesInRepliesAreTheServersOwnWhateverTheHostHeaderSays) {
  struct Case {
    const char* what;
    std::string origin;  // configured; empty: the bound address
  };
  const Case cases[] = {{"the bound address", ""},
                        {"a configured origin", "https://games.test:9443"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    walletdev::WalletServerOptions options = Options();
    options.origin = c.origin;
    runner.Stop();
    service.reset();
    Start(options);
    const std::string expected =
        c.origin.empty() ? "https://127.0.0.1:" + std::to_string(port) : c.origin;
    auto client = Client(5);
    for (const char* host : {"evil.example", "127.0.0.1:1@evil.example", "x\"><script>"}) {
      auto res = client->Get("/ads/v1/rewarded?network=primary&unit=u", {{"Host", host}});
      ASSERT_TRUE(res) << host;
      ASSERT_EQ(res->status, 200) << host;
      auto body = nlohmann::json::parse(res->body);
      ASSERT_TRUE(body.value("fill", false)) << res->body;
      EXPECT_EQ(body["image"], expected + "/ads/v1/creative/primary.png") << host;
      EXPECT_EQ(body["click"], expected + "/ads/v1/landing/primary") << host;
    }
  }
}

}  // namespace
