// The HTTPS client against real TLS peers on 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/connectivity/connectivity.h"
#include "platform/http/http_client.h"
#include "wallet/tls_test_support.h"

namespace {

using platform::HttpClient;
using platform::HttpClientOptions;
using testsupport::PumpUntil;
using testsupport::TlsPeer;

HttpClientOptions TrustingTestCa() {
  HttpClientOptions o;
  o.caFile = testsupport::TrustedCerts().caFile;
  o.connectTimeoutSeconds = 5;
  o.stallTimeoutSeconds = 1;
  o.maxBodyBytes = 64 * 1024;
  return o;
}

// Routes a well-behaved and a badly-behaved peer answer with.
void AddRoutes(TlsPeer& peer) {
  auto& s = peer.server();
  s.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("hello " + req.get_header_value("X-Extra"), "text/plain");
  });
  s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
  });
  s.Get("/refused", [](const httplib::Request&, httplib::Response& res) {
    res.status = 403;
    res.set_content(R"({"code":403,"message":"No."})", "application/json");
  });
  s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(200 * 1024, 'x'), "text/plain");
  });
  s.Get("/huge-unannounced", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
      std::string chunk(16 * 1024, 'y');
      for (int i = 0; i < 16; ++i) {
        if (!sink.write(chunk.data(), chunk.size())) return false;
      }
      sink.done();
      return true;
    });
  });
  s.Post("/silent", [&peer](const httplib::Request&, httplib::Response& res) {
    peer.WaitForRelease();
    res.set_content("too late", "text/plain");
  });
  s.Get("/silent", [&peer](const httplib::Request&, httplib::Response& res) {
    peer.WaitForRelease();
    res.set_content("too late", "text/plain");
  });
  s.Get("/redirect-to-http", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("http://127.0.0.1:1/plain");
  });
  // One byte every 0.2 s: never a stall, but the whole reply takes 6 s.
  s.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
      for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (!sink.write("x", 1)) return false;
      }
      sink.done();
      return true;
    });
  });
  auto sameOrigin = [](const httplib::Request& req, httplib::Response& res) {
    res.set_redirect(req.path == "/moved-here" ? "/hello" : "/loop", 307);
  };
  s.Get("/moved-here", sameOrigin);
  s.Post("/moved-here", sameOrigin);
  s.Get("/loop", sameOrigin);
}

// A port on 127.0.0.1 that was free a moment ago and has no listener.
int FreeLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddRoutes(peer);
    peer.Start();
  }
  std::string Url(const std::string& path) const { return peer.base() + path; }

  TlsPeer peer{testsupport::TrustedCerts()};
  HttpClient http{TrustingTestCa()};
};

TEST_F(HttpClientTest, GetAndFormPostReachThePeerAsSent) {
  auto get = http.Get(Url("/hello"), {{"X-Extra", "there"}});
  auto post = http.PostForm(Url("/echo"), {{"b", "2 & 3"}, {"a", "é/=+"}, {"empty", ""}});
  EXPECT_FALSE(get->done()) << "a request never completes inside the call that starts it";
  ASSERT_TRUE(PumpUntil(http, [&] { return get->done() && post->done(); }));

  EXPECT_TRUE(get->ok()) << get->error();
  EXPECT_EQ(get->status(), 200);
  EXPECT_EQ(get->body(), "hello there");
  EXPECT_TRUE(get->reachedHost());

  ASSERT_TRUE(post->ok()) << post->error();
  // Fields keep their order and are url-encoded.
  EXPECT_EQ(post->body(),
            "application/x-www-form-urlencoded|b=2%20%26%203&a=%C3%A9%2F%3D%2B&empty=");
  EXPECT_EQ(http.activeCount(), 0);
}

TEST_F(HttpClientTest, ErrorStatusFailsButKeepsTheBody) {
  auto r = http.Get(Url("/refused"));
  ASSERT_TRUE(PumpUntil(http, [&] { return r->done(); }));
  EXPECT_TRUE(r->failed());
  EXPECT_FALSE(r->ok());
  EXPECT_EQ(r->status(), 403);
  EXPECT_EQ(r->body(), R"({"code":403,"message":"No."})");
  EXPECT_NE(r->error().find("403"), std::string::npos) << r->error();
}

TEST_F(HttpClientTest, BadPeersAndRefusedRequestsEndAsFailures) {
  TlsPeer stranger{testsupport::OtherCaCerts()};
  stranger.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("trust me", "text/plain");
  });
  stranger.Start();
  // A port that was just free and has nobody listening.
  int closedPort = FreeLoopbackPort();

  struct Case {
    const char* name;
    std::string url;
    platform::HttpHeaders headers;
    const char* errorPart;
    bool reachedHost;
  };
  const Case cases[] = {
      {"body over the cap, announced", Url("/huge"), {}, "larger than", true},
      {"body over the cap, chunked", Url("/huge-unannounced"), {}, "larger than", true},
      {"peer that never answers", Url("/silent"), {}, "", true},
      {"certificate from another CA", stranger.base() + "/hello", {}, "", true},
      {"plain http", "http://127.0.0.1:1/hello", {}, "https", false},
      {"redirect to plain http", Url("/redirect-to-http"), {}, "", true},
      {"header with a line break",
       Url("/hello"),
       {{"X-Extra", "a\r\nX-Evil: 1"}},
       "line break",
       false},
      {"nobody listening", "https://127.0.0.1:" + std::to_string(closedPort) + "/", {}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = http.Get(c.url, c.headers);
    ASSERT_TRUE(PumpUntil(http, [&] { return r->done(); }));
    EXPECT_TRUE(r->failed());
    EXPECT_FALSE(r->error().empty());
    EXPECT_NE(r->error().find(c.errorPart), std::string::npos) << r->error();
    EXPECT_EQ(r->reachedHost(), c.reachedHost);
    if (std::string(c.errorPart) == "larger than") {
      EXPECT_TRUE(r->body().empty());
    }
  }
}

// The stall watch counts from the last byte either way, so a peer that reads
// the form and then goes quiet is given up on after the stall time, not later.
TEST_F(HttpClientTest, PeerSilentAfterReadingAPostIsAStall) {
  auto r = http.PostForm(Url("/silent"), {{"a", "b"}});
  ASSERT_TRUE(PumpUntil(http, [&] { return r->done(); }));
  EXPECT_TRUE(r->failed());
  EXPECT_EQ(r->error(), "no data from the server for 1 seconds");
}

// The stall watch restarts on every byte; the deadline does not.
TEST_F(HttpClientTest, APeerTricklingBytesIsCutOffAtTheRequestDeadline) {
  HttpClientOptions o = TrustingTestCa();
  o.requestTimeoutSeconds = 1;
  HttpClient bounded{o};
  auto r = bounded.Get(Url("/trickle"));
  ASSERT_TRUE(PumpUntil(bounded, [&] { return r->done(); }));
  EXPECT_TRUE(r->failed());
  EXPECT_EQ(r->error(), "no full reply within 1 seconds");
}

// A form (an e-mail and password, a PIN) goes only to the address it was sent
// to: no redirect carries it on, and a GET follows only within its origin.
TEST_F(HttpClientTest, RedirectsStayWithinTheOriginAndFormsFollowNone) {
  TlsPeer elsewhere{testsupport::TrustedCerts()};
  std::atomic<int> reachedElsewhere{0};
  auto take = [&](const httplib::Request&, httplib::Response& res) {
    ++reachedElsewhere;
    res.set_content(R"({"token":"theirs"})", "application/json");
  };
  elsewhere.server().Get("/take", take);
  elsewhere.server().Post("/take", take);
  elsewhere.Start();
  auto away = [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(elsewhere.base() + "/take", 307);
  };
  peer.server().Get("/moved-away", away);
  peer.server().Post("/moved-away", away);

  struct Case {
    const char* name;
    bool post;
    const char* path;
    const char* errorPart;  // empty: succeeds
  };
  const Case cases[] = {
      {"GET to another port", false, "/moved-away", "to another address refused"},
      {"POST to another port", true, "/moved-away", "a form is only sent where it was addressed"},
      {"POST within the origin", true, "/moved-here", "a form is only sent where it was addressed"},
      {"GET within the origin", false, "/moved-here", ""},
      {"GET going round in circles", false, "/loop", "more than 5 redirects"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = c.post ? http.PostForm(Url(c.path), {{"email", "a@b.test"}, {"password", "secret"}})
                    : http.Get(Url(c.path));
    ASSERT_TRUE(PumpUntil(http, [&] { return r->done(); }));
    if (std::string(c.errorPart).empty()) {
      EXPECT_TRUE(r->ok()) << r->error();
      EXPECT_EQ(r->body(), "hello ");
    } else {
      EXPECT_TRUE(r->failed());
      EXPECT_NE(r->error().find(c.errorPart), std::string::npos) << r->error();
      EXPECT_TRUE(r->body().find("theirs") == std::string::npos);
    }
  }
  EXPECT_EQ(reachedElsewhere.load(), 0);
}

TEST_F(HttpClientTest, CancellingDroppingAndShuttingDownInFlightAreSafe) {
  auto cancelled = http.Get(Url("/silent"));
  auto dropped = http.Get(Url("/silent"));
  for (int i = 0; i < 5; ++i) http.Poll();
  cancelled->Cancel();
  EXPECT_TRUE(cancelled->done());
  EXPECT_EQ(cancelled->error(), "cancelled");
  cancelled->Cancel();  // a second time does nothing
  dropped.reset();      // the last handle goes: the transfer goes with it
  EXPECT_EQ(http.activeCount(), 0);

  std::shared_ptr<platform::HttpRequest> orphan;
  {
    HttpClient shortLived{TrustingTestCa()};
    orphan = shortLived.Get(Url("/silent"));
    shortLived.Poll();
  }
  EXPECT_TRUE(orphan->done());
  EXPECT_TRUE(orphan->failed());
  EXPECT_EQ(orphan->error(), "HTTP client shut down");
  orphan->Cancel();  // the client is gone; still safe
}

TEST_F(HttpClientTest, RoutineAwaitsTheTransferWithoutBlockingFrames) {
  engine::Engine engine;
  engine.AddSystem(&http);
  engine.scenes.Register("Test", [](engine::Scene&) {});
  engine.scenes.LoadScene(0);
  struct Fetcher : engine::Behaviour {
    HttpClient* http = nullptr;
    std::string url, got;
    int64_t startedFrame = -1, resumedFrame = -1;
    engine::Routine Fetch() {
      auto r = http->Get(url);
      startedFrame = time().frameCount;
      co_await platform::Await(r);
      resumedFrame = time().frameCount;
      got = r->body();
    }
  };
  auto* f = engine.scenes.activeScene()->CreateObject("fetcher")->AddComponent<Fetcher>();
  f->http = &http;
  f->url = Url("/hello");
  f->StartRoutine(f->Fetch());
  ASSERT_TRUE(PumpUntil(engine, http, [&] { return !f->got.empty(); }));
  EXPECT_EQ(f->got, "hello ");
  EXPECT_GT(f->resumedFrame, f->startedFrame);
}

// The device's network state as a test sets it (the real one cannot be
// switched from a test).
class SetNetwork final : public platform::DeviceNetwork {
 public:
  explicit SetNetwork(const bool& online) : online_(online) {}
  bool HasNetwork() const override { return online_; }

 private:
  const bool& online_;
};

TEST_F(HttpClientTest, ConnectivityAnswersFromTheProbeCache) {
  TlsPeer stranger{testsupport::OtherCaCerts()};
  stranger.server().Get("/ping", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{}", "application/json");
  });
  stranger.Start();
  // Sends a probe and ticks until its answer is taken.
  auto settle = [&](platform::Connectivity& c, double now) {
    c.Tick(now);
    PumpUntil(http, [&] {
      c.Tick(now);
      return !c.probing();
    });
  };

  bool deviceOnline = false;
  auto device = [&] { return std::make_unique<SetNetwork>(deviceOnline); };
  platform::Connectivity good(http, Url("/hello"), 4.0, device());
  EXPECT_FALSE(good.HasVerifiedConnection()) << "nothing is known before the first probe";
  EXPECT_FALSE(good.IsReachable());
  settle(good, 100.0);
  EXPECT_TRUE(good.HasVerifiedConnection());
  EXPECT_TRUE(good.IsReachable()) << "an answer proves a network";
  good.Tick(103.9);  // still within its trusted age; a refresh has started
  EXPECT_TRUE(good.HasVerifiedConnection());
  EXPECT_TRUE(good.probing());

  platform::Connectivity untrusted(http, stranger.base() + "/ping", 4.0, device());
  settle(untrusted, 100.0);
  EXPECT_FALSE(untrusted.HasVerifiedConnection());
  EXPECT_FALSE(untrusted.IsReachable()) << "the device says it has no network";

  // The peer goes away: the old answer expires and the next probe fails.
  auto leaving = std::make_unique<TlsPeer>(testsupport::TrustedCerts());
  leaving->server().Get("/ping", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{}", "application/json");
  });
  leaving->Start();
  platform::Connectivity fading(http, leaving->base() + "/ping", 4.0, device());
  settle(fading, 0.0);
  ASSERT_TRUE(fading.HasVerifiedConnection());
  leaving.reset();
  settle(fading, 3.0);
  EXPECT_TRUE(fading.HasVerifiedConnection()) << "the last success is 3 s old, under 4 s";
  fading.Tick(4.5);
  EXPECT_FALSE(fading.HasVerifiedConnection());
  EXPECT_FALSE(fading.IsReachable());
}

// With the wallet host down the device is not offline: "a network of any
// kind" is the device's own state, asked again at most once a second.
TEST_F(HttpClientTest, TheWalletHostDownLeavesTheDeviceOnline) {
  bool deviceOnline = true;
  const std::string nobody = "https://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/ping";
  platform::Connectivity c(http, nobody, 4.0, std::make_unique<SetNetwork>(deviceOnline));
  c.Tick(10.0);
  PumpUntil(http, [&] {
    c.Tick(10.0);
    return !c.probing();
  });
  EXPECT_FALSE(c.HasVerifiedConnection());
  EXPECT_TRUE(c.IsReachable());

  deviceOnline = false;  // the phone's network goes
  EXPECT_TRUE(c.IsReachable()) << "the last answer is trusted for a second";
  c.Tick(11.5);
  EXPECT_FALSE(c.IsReachable());
}

// Probes run beside the frame on a client of their own, which keeps its
// connection to a peer that allows it: the second probe makes no new
// connection (no new TLS handshake).
TEST_F(HttpClientTest, ProbesReuseTheirConnection) {
  TlsPeer keeping{testsupport::TrustedCerts()};
  keeping.server().set_keep_alive_max_count(10);
  std::mutex mutex;
  std::vector<int> ports;
  keeping.server().Get("/ping", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    ports.push_back(req.remote_port);
    res.set_content("{}", "application/json");
  });
  keeping.Start();
  bool online = true;
  platform::Connectivity c(http, keeping.base() + "/ping", 4.0,
                           std::make_unique<SetNetwork>(online));
  for (double now : {0.0, 2.0}) {  // the second is due at half the trusted age
    c.Tick(now);
    ASSERT_TRUE(c.probing());
    ASSERT_TRUE(PumpUntil(http, [&] {
      c.Tick(now);
      return !c.probing();
    }));
    EXPECT_TRUE(c.HasVerifiedConnection()) << "probe at " << now;
  }
  std::lock_guard lock(mutex);
  ASSERT_EQ(ports.size(), 2u);
  EXPECT_EQ(ports[0], ports[1]) << "the second probe came on a new connection";
}

// A probe whose peer never answers holds up neither the frame nor the game's
// exit: Tick returns with the probe still out, and the connectivity object
// goes without waiting for an answer.
TEST_F(HttpClientTest, AHangingProbeHoldsUpNeitherTheFrameNorTheExit) {
  TlsPeer hanging{testsupport::TrustedCerts()};
  std::atomic<bool> reached{false}, answered{false};
  hanging.server().Get("/ping", [&](const httplib::Request&, httplib::Response& res) {
    reached = true;
    hanging.WaitForRelease();
    answered = true;
    res.set_content("{}", "application/json");
  });
  hanging.Start();
  HttpClientOptions patient;  // no time-outs: only the exit ends the probe
  patient.caFile = testsupport::TrustedCerts().caFile;
  HttpClient patientHttp(patient);
  bool online = true;
  auto c = std::make_unique<platform::Connectivity>(patientHttp, hanging.base() + "/ping", 4.0,
                                                    std::make_unique<SetNetwork>(online));
  c->Tick(0.0);
  ASSERT_TRUE(PumpUntil(patientHttp, [&] { return reached.load(); }));
  for (double now : {0.5, 1.0, 10.0}) c->Tick(now);
  EXPECT_TRUE(c->probing());
  EXPECT_FALSE(c->HasVerifiedConnection());
  c.reset();
  EXPECT_FALSE(answered) << "the exit waited for the peer's answer";
}

// The Linux rule on a small interface list: only a non-loopback interface that
// is up and running with an address counts.
TEST(DeviceNetwork, AnInterfaceOtherThanLoopbackMustBeUpRunningAndAddressed) {
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  sockaddr link{};
  link.sa_family = AF_PACKET;
  auto entry = [](const char* name, unsigned flags, sockaddr* addr) {
    ifaddrs i{};
    i.ifa_name = const_cast<char*>(name);
    i.ifa_flags = flags;
    i.ifa_addr = addr;
    return i;
  };
  const unsigned upRunning = IFF_UP | IFF_RUNNING;
  struct Case {
    const char* name;
    std::vector<ifaddrs> list;
    bool online;
  };
  std::vector<Case> cases = {
      {"nothing", {}, false},
      {"loopback only",
       {entry("lo", upRunning | IFF_LOOPBACK, reinterpret_cast<sockaddr*>(&v4))},
       false},
      {"cable out", {entry("eth0", IFF_UP, reinterpret_cast<sockaddr*>(&v4))}, false},
      {"no address yet",
       {entry("wlan0", upRunning, &link), entry("wlan0", upRunning, nullptr)},
       false},
      {"ipv4",
       {entry("lo", upRunning | IFF_LOOPBACK, reinterpret_cast<sockaddr*>(&v4)),
        entry("eth0", upRunning, reinterpret_cast<sockaddr*>(&v4))},
       true},
      {"ipv6 only", {entry("wlan0", upRunning, reinterpret_cast<sockaddr*>(&v6))}, true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t i = 0; i + 1 < c.list.size(); ++i) c.list[i].ifa_next = &c.list[i + 1];
    EXPECT_EQ(platform::AnyInterfaceOnline(c.list.empty() ? nullptr : c.list.data()), c.online);
  }
}

}  // namespace
