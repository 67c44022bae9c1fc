// The wallet client against our own wallet service and a hostile TLS peer,
// over real HTTPS on 127.0.0.1.
#include "wallet/api_manager.h"

#include <gtest/gtest.h>

#include <mutex>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "framework/prefs/cprefs.h"
#include "platform/config/deployment_settings.h"
#include "platform/credentials/credential_store.h"
#include "platform/http/http_client.h"
#include "platform/settings/settings_store.h"
#include "wallet/exchange_desk.h"
#include "wallet/tls_test_support.h"
#include "wallet/wallet_records.h"
#include "wallet_server.h"

namespace {

using wallet::APIManager;

// Runs an APIManager component inside a real engine scene and checks what its callbacks report
// against the service's database, the requests it recorded and the credential store on disk. The
// fixture starts the service on a free port and binds the manager to an HTTP client aimed at it.
// Tests send through Run, which steps engine frames until a callback arrives, because replies are
// delivered as frames run. Tests of bad replies start their own TLS peers and redirect the manager
// by changing API_END_POINT. The service records requests off the test thread, so that list is
// read and written under a mutex.
constexpr const char* kEmail = "pilot@nimbora.test";
constexpr const char* kPassword = "correct horse & battery=staple";
// Times here are seconds on the manual clock: 20089 * 86400 + 43200 puts the sign-in at
// 1735732800.
constexpr double kDay = 86400.0;
// 2025-01-01 12:00 local.
constexpr double kSignInTime = 20089 * kDay + 12 * 3600;

// Counts callbacks instead of keeping a flag, so a request that reports twice, or reports both
// success and failure, shows up as calls() == 2. The text is that of the latest callback.
struct Outcome {
  int successes = 0;
  int failures = 0;
  std::string text;
  int calls() const { return successes + failures; }
};

// Owns the whole chain from service to component. The engine and the manager hold plain pointers
// and references into these members, so the order of setup and teardown matters.
class APIManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    walletdev::WalletServerOptions options;
    options.certFile = testsupport::TrustedCerts().certFile;
    options.keyFile = testsupport::TrustedCerts().keyFile;
    options.dbPath = (tmp.path() / "wallet.db").string();
    options.pbkdf2Iterations = 1000;  // the real default is slow on purpose
    options.logRequests = false;
    service = std::make_unique<walletdev::WalletServer>(options);
    // The account's PIN is 42 and its balance 1000; the exchange test's expected amounts follow
    // from these.
    accountId = service->db().EnsureAccount(kEmail, kPassword, 42, 1000);
    service->onRequest = [this](const walletdev::ReceivedRequest& r) {
      std::lock_guard lock(receivedMutex);
      received.push_back(r);
    };
    // Port 0 lets the system pick a free port, so parallel runs do not collide. Start hands back
    // the port actually bound, which the base URL below needs.
    int port = runner.Start([this] { return service->Bind(0); }, [this] { service->Serve(); },
                            [this] { return service->IsRunning(); }, [this] { service->Stop(); });

    settings.walletBaseUrl = "https://127.0.0.1:" + std::to_string(port);
    settings.caFile = testsupport::TrustedCerts().caFile;
    settings.httpConnectTimeoutSeconds = 5;
    // Short on purpose: the peer that never answers holds its test up for about this long.
    settings.httpStallTimeoutSeconds = 1;
    // 65536 bytes. The oversized replies in the tests below are 1 MiB and 3 MiB, well past this
    // cap.
    settings.httpMaxBodyBytes = 64 * 1024;
    http = std::make_unique<platform::HttpClient>(settings);

    engine = std::make_unique<engine::Engine>();
    engine->SetWallClock(&clock);
    engine->AddSystem(http.get());
    CPrefs::Bind(prefs.get());
    desk = std::make_unique<wallet::ExchangeDesk>(*engine, *http);
    engine->AddSystem(desk.get());
    engine->scenes.Register("Main", [](engine::Scene&) {});
    engine->scenes.LoadScene(0);
    // The scene owns the object and its component, so manager is a borrowed pointer that dangles
    // once the object is destroyed.
    manager = engine->scenes.activeScene()->CreateObject("APIManager")->AddComponent<APIManager>();
    manager->Bind(*http, store, settings, desk.get());

    // Installed last, so logLines holds what is logged by the test itself and not by the setup
    // above.
    engine::Log::SetSink(
        [this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
  }

  // Takes things down against the direction of use. The log sink captures this fixture, so it goes
  // first. The desk refers to the engine and the client, so it is unregistered and freed before
  // both. The engine still has the client registered as a system, so it goes before the client.
  // CPrefs is unbound before prefs is destroyed with the fixture.
  void TearDown() override {
    engine::Log::SetSink({});
    engine->RemoveSystem(desk.get());
    desk.reset();
    engine.reset();
    http.reset();
    CPrefs::Bind(nullptr);
  }

  // Sends through `send`, runs frames until a callback came, then a few more
  // frames to be sure no second one follows.
  Outcome Run(const std::function<void(APIManager::Callback, APIManager::Callback)>& send) {
    // Shared with both callbacks, so one that fires after Run has returned, say after the pump
    // gave up, still writes to live memory.
    auto out = std::make_shared<Outcome>();
    send(
        [out](const std::string& s) {
          ++out->successes;
          out->text = s;
        },
        [out](const std::string& s) {
          ++out->failures;
          out->text = s;
        });
    EXPECT_TRUE(testsupport::PumpUntil(*engine, *http, [&] { return out->calls() > 0; }));
    // Without these extra frames a second callback queued for a later frame would go unnoticed,
    // since the pump stops at the first one.
    for (int i = 0; i < 5; ++i) engine->RunFrame(1.0 / 60.0);
    EXPECT_EQ(out->calls(), 1) << "exactly one callback per request";
    return *out;
  }

  Outcome SignIn(const std::string& password = kPassword) {
    return Run([&](auto ok, auto fail) { manager->SendLoginRequest(kEmail, password, ok, fail); });
  }

  // Returns a copy, because the service may append to the list once the lock is released. With
  // nothing received it gives a blank request, so comparisons fail normally and back() is not
  // called on an empty vector.
  walletdev::ReceivedRequest LastReceived() {
    std::lock_guard lock(receivedMutex);
    return received.empty() ? walletdev::ReceivedRequest{} : received.back();
  }
  size_t ReceivedCount() {
    std::lock_guard lock(receivedMutex);
    return received.size();
  }
  // Reads the service's own database, not a figure the client reports. The lookup is dereferenced
  // unchecked, which relies on SetUp having created the account.
  int64_t Balance() { return service->db().FindAccount(kEmail)->balance; }
  void ExpectNoSecretsLogged(const std::string& token) {
    for (const std::string& line : logLines) {
      EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
      // Searching for an empty string matches at position 0 of every line, so tests without a
      // token to look for must skip this check.
      if (!token.empty()) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
      }
    }
  }

  testsupport::TempDir tmp;
  std::unique_ptr<walletdev::WalletServer> service;
  testsupport::BackgroundServer runner;
  int64_t accountId = 0;
  std::mutex receivedMutex;
  std::vector<walletdev::ReceivedRequest> received;
  platform::DeploymentSettings settings;
  engine::ManualClock clock{kSignInTime};
  platform::CredentialStore store{tmp.path() / "credentials"};
  std::unique_ptr<platform::HttpClient> http;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<platform::SettingsStore> prefs = platform::SettingsStore::InMemory();
  std::unique_ptr<wallet::ExchangeDesk> desk;
  APIManager* manager = nullptr;
  std::vector<std::string> logLines;
};

TEST_F(APIManagerTest, SignInStoresTheTokenForNinetyDays) {
  EXPECT_FALSE(manager->CheckAccessToken());
  Outcome out = SignIn();
  EXPECT_EQ(out.successes, 1);
  EXPECT_EQ(out.text, "Login success");

  auto sent = LastReceived();
  EXPECT_EQ(sent.path, "/api/v1/auth/login");
  EXPECT_EQ(sent.contentType, "application/x-www-form-urlencoded");
  // The space, & and = inside the password are percent-encoded. Left raw, the & would end the
  // password field early and start a new one.
  EXPECT_EQ(sent.body,
            "email=pilot%40nimbora.test&password=correct%20horse%20%26%20battery%3Dstaple");

  std::string token = store.GetString("access_token", "");
  ASSERT_FALSE(token.empty());
  EXPECT_TRUE(service->db().AccountForToken(token, 0)) << "stored exactly as the service issued it";
  // A second CredentialStore on the same folder reads back what was saved, so the check does not
  // depend on values held in memory by store.
  EXPECT_EQ(platform::CredentialStore(store.folder()).GetString("expiration_date", ""),
            wallet::FormatLocalDateTime(kSignInTime + 90 * kDay));

  EXPECT_TRUE(manager->CheckAccessToken());
  // The end of the period is exclusive: 7776000 seconds after sign-in the token is already
  // refused, while one second earlier it still counts.
  clock.Set(kSignInTime + 90 * kDay - 1);
  EXPECT_TRUE(manager->CheckAccessToken());
  clock.Set(kSignInTime + 90 * kDay);
  EXPECT_FALSE(manager->CheckAccessToken());
  ExpectNoSecretsLogged(token);
}

TEST_F(APIManagerTest, RefusedSignInPassesTheServiceTextAndKeepsStorage) {
  // Puts an earlier sign-in in place first, so a refused attempt that cleared or overwrote either
  // value would be caught by the reread below.
  ASSERT_TRUE(store.Set({{"access_token", "earlier"}, {"expiration_date", "2030-01-01T00:00:00"}}));
  Outcome wrong = SignIn("not the password");
  EXPECT_EQ(wrong.failures, 1);
  EXPECT_EQ(wrong.text, "Incorrect email or password.");
  Outcome empty = SignIn("");
  EXPECT_EQ(empty.text, "Email and password are required.");

  platform::CredentialStore reread(store.folder());
  EXPECT_EQ(reread.GetString("access_token", ""), "earlier");
  EXPECT_EQ(reread.GetString("expiration_date", ""), "2030-01-01T00:00:00");
  ExpectNoSecretsLogged("");
}

TEST_F(APIManagerTest, ExchangeSendsAmountPinAndRawTokenAndIsDebitedOnce) {
  ASSERT_EQ(SignIn().successes, 1);
  std::string token = store.GetString("access_token", "");

  Outcome paid =
      Run([&](auto ok, auto fail) { manager->SendExchangeRequest(250, "0042", ok, fail); });
  EXPECT_EQ(paid.successes, 1);
  EXPECT_EQ(paid.text, "Success");
  auto sent = LastReceived();
  EXPECT_EQ(sent.path, "/api/v1/wallet/purchase_third_party");
  // The PIN travels as a number, so the leading zeros of "0042" are gone and the service compares
  // 42.
  EXPECT_EQ(sent.body, "amount=250&pin=42&appBundleId=games.brackenfold.nimbora");
  // The header holds the bare token, with no scheme word such as "Bearer" before it.
  EXPECT_EQ(sent.authorization, token);
  EXPECT_EQ(sent.contentType, "application/x-www-form-urlencoded");
  // 1000 - 250 leaves 750, and the single purchase row below rules out a second debit.
  EXPECT_EQ(Balance(), 750);
  EXPECT_EQ(service->db().PurchaseCount(accountId), 1);

  struct Case {
    int amount;
    const char* pin;
    const char* text;
  };
  // These run after the paid exchange, so 5000 is measured against the 750 left. 43 differs from
  // the account's 42, and the zero amount comes with the right PIN so that only the amount can be
  // at fault.
  const Case refusals[] = {
      {250, "0043", "Invalid PIN."},
      {5000, "42", "Insufficient funds."},
      {0, "42", "Invalid amount."},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.text);
    Outcome out =
        Run([&](auto ok, auto fail) { manager->SendExchangeRequest(c.amount, c.pin, ok, fail); });
    EXPECT_EQ(out.failures, 1);
    EXPECT_EQ(out.text, c.text);
  }
  EXPECT_EQ(Balance(), 750);

  // The failure text alone could not tell a local refusal from one by the service; an unchanged
  // request count can.
  size_t before = ReceivedCount();
  Outcome badPin =
      Run([&](auto ok, auto fail) { manager->SendExchangeRequest(50, "4x", ok, fail); });
  EXPECT_EQ(badPin.text, APIManager::kBadPinText);
  EXPECT_EQ(ReceivedCount(), before) << "a PIN that is not a number is never sent";

  // A token the service does not know is refused with its own text.
  ASSERT_TRUE(store.Set({{"access_token", "forged"}}));
  Outcome forged =
      Run([&](auto ok, auto fail) { manager->SendExchangeRequest(50, "42", ok, fail); });
  EXPECT_EQ(forged.text, "Your session has expired. Please sign in again.");
  EXPECT_EQ(Balance(), 750);
  // The service has ended that sign-in: it is cleared, on disk too.
  EXPECT_EQ(platform::CredentialStore(store.folder()).GetString("access_token", "?"), "");
  // The clock still stands at the sign-in time, so it is the cleared token, not the 90-day limit,
  // that makes this false.
  EXPECT_FALSE(manager->CheckAccessToken());
  ExpectNoSecretsLogged(token);
}

TEST_F(APIManagerTest, PasswordResetPassesTheServiceMessageUnchanged) {
  Outcome ok = Run([&](auto s, auto f) { manager->SendForgotRequest(kEmail, s, f); });
  EXPECT_EQ(ok.successes, 1);
  EXPECT_EQ(ok.text,
            "If an account exists for this address, we have sent it a link to reset the password.");
  EXPECT_EQ(LastReceived().body, "email=pilot%40nimbora.test");
  Outcome refused = Run([&](auto s, auto f) { manager->SendForgotRequest("", s, f); });
  EXPECT_EQ(refused.text, "Email is required.");
}

TEST_F(APIManagerTest, HostilePeersEndInOneClearFailureAndTouchNothing) {
  testsupport::TlsPeer peer{testsupport::TrustedCerts()};
  // The first path segment picks the misbehaviour, so one peer serves many cases. Having set
  // API_END_POINT to base/malformed/api/v1, the client posts to base/malformed/api/v1/auth/login
  // and matches[1] is "malformed".
  peer.server().Post(R"(/(\w+)/api/v1/auth/(login|forgot))", [&peer](const httplib::Request& req,
                                                                     httplib::Response& res) {
    std::string mode = req.matches[1];
    if (mode == "malformed") res.set_content("{\"token\": ", "application/json");
    // Well-formed JSON with a success status: only the absent token makes it unusable for a
    // sign-in.
    if (mode == "notoken") res.set_content(R"({"ok":true})", "application/json");
    if (mode == "emptyerror") res.status = 503;
    if (mode == "htmlerror") {
      res.status = 502;
      res.set_content("<html>Bad gateway</html>", "text/html");
    }
    if (mode == "huge") {
      // 3 << 20 is 3145728 spaces followed by a valid token object. Leading whitespace is legal
      // JSON, so without the body cap this would parse and sign the player in.
      res.set_content(std::string(3 << 20, ' ') + R"({"token":"x"})", "application/json");
    }
    // Keeps the request open without answering, so the client's stall timeout has to end it.
    if (mode == "silent") peer.WaitForRelease();
  });
  peer.Start();
  // Its certificate comes from a CA other than the one in settings.caFile. The reply carries a
  // usable token, so accepting the connection would replace "keep" in the store.
  testsupport::TlsPeer stranger{testsupport::OtherCaCerts()};
  stranger.server().Post(R"(.*)", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"token":"from-an-impostor"})", "application/json");
  });
  stranger.Start();
  ASSERT_TRUE(store.Set({{"access_token", "keep"}, {"expiration_date", "2030-01-01T00:00:00"}}));

  struct Case {
    std::string endPoint;
    bool forgot;
    const char* text;
  };
  const Case cases[] = {
      {peer.base() + "/malformed/api/v1", false, APIManager::kUnreadableReplyText},
      {peer.base() + "/notoken/api/v1", false, APIManager::kUnreadableReplyText},
      {peer.base() + "/malformed/api/v1", true, APIManager::kUnreadableReplyText},
      {peer.base() + "/emptyerror/api/v1", false, APIManager::kServiceUnavailableText},
      {peer.base() + "/htmlerror/api/v1", false, APIManager::kServiceUnavailableText},
      {peer.base() + "/huge/api/v1", false, APIManager::kUnreadableReplyText},
      {peer.base() + "/silent/api/v1", false, APIManager::kNoReplyText},
      {stranger.base() + "/api/v1", false, APIManager::kNoReplyText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endPoint + (c.forgot ? " forgot" : " login"));
    // Read when a request is sent, so the same manager can be pointed at a new peer for each case.
    manager->API_END_POINT = c.endPoint;
    Outcome out = Run([&](auto ok, auto fail) {
      if (c.forgot) {
        manager->SendForgotRequest(kEmail, ok, fail);
      } else {
        manager->SendLoginRequest(kEmail, kPassword, ok, fail);
      }
    });
    EXPECT_EQ(out.failures, 1);
    EXPECT_EQ(out.text, c.text);
    // Checked inside the loop, so a case that changes the stored token is named by the trace.
    EXPECT_EQ(store.GetString("access_token", ""), "keep");
  }
  ExpectNoSecretsLogged("");
}

// The service took the money whenever it answered 2xx: the exchange is a
// success whatever became of the body, or the player would pay again. A
// failure that did reach the service does not blame the connection.
TEST_F(APIManagerTest, AnAcceptedExchangeIsASuccessWhateverItsBody) {
  testsupport::TlsPeer peer{testsupport::TrustedCerts()};
  peer.server().Post(R"(/(\w+)/api/v1/wallet/purchase_third_party)",
                     [](const httplib::Request& req, httplib::Response& res) {
                       // A mode that leaves the status alone is answered with 200, httplib's
                       // default, and so counts as accepted.
                       std::string mode = req.matches[1];
                       // 1 << 20 is 1048576 bytes, sixteen times the client's body cap, so the
                       // body is refused although the status was a success.
                       if (mode == "huge") res.set_content(std::string(1 << 20, 'x'), "text/plain");
                       if (mode == "empty") res.set_content("", "text/plain");
                       if (mode == "garbage") res.set_content("\x01\x02{", "application/json");
                       if (mode == "unavailable") res.status = 503;
                       // A refusal normally brings its own text for the player. HTML has none to
                       // pass on, so the general service text is expected and the markup is not
                       // shown.
                       if (mode == "htmlrefusal") {
                         res.status = 400;
                         res.set_content("<html>no</html>", "text/html");
                       }
                     });
  // A reply cut short: the headers promise more body than ever comes.
  peer.server().Post(R"(/short/api/v1/wallet/purchase_third_party)", [](const httplib::Request&,
                                                                        httplib::Response& res) {
    res.set_content_provider(1000, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
      sink.write("{\"message\":", 11);
      return false;  // the connection drops
    });
  });
  peer.Start();
  // No sign-in takes place here: this peer does not look at the token, and the client only needs
  // one stored.
  ASSERT_TRUE(store.Set({{"access_token", "t"}, {"expiration_date", "2030-01-01T00:00:00"}}));

  struct Case {
    const char* mode;
    bool accepted;
    const char* text;
  };
  const Case cases[] = {
      {"huge", true, "Success"},
      {"short", true, "Success"},
      {"empty", true, "Success"},
      {"garbage", true, "Success"},
      {"unavailable", false, APIManager::kServiceUnavailableText},
      {"htmlrefusal", false, APIManager::kServiceUnavailableText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    manager->API_END_POINT = peer.base() + "/" + c.mode + "/api/v1";
    Outcome out =
        Run([&](auto ok, auto fail) { manager->SendExchangeRequest(50, "42", ok, fail); });
    EXPECT_EQ(out.successes, c.accepted ? 1 : 0);
    EXPECT_EQ(out.text, c.text);
  }
}

TEST_F(APIManagerTest, InstanceAndLifetime) {
  EXPECT_EQ(APIManager::Instance(), manager);

  // Destroyed while its request is in flight: the routine ends with it.
  auto out = std::make_shared<Outcome>();
  // The callbacks share ownership of the counts, so they stay valid whatever becomes of the
  // component holding them.
  manager->SendLoginRequest(
      kEmail, kPassword, [out](const std::string&) { ++out->successes; },
      [out](const std::string&) { ++out->failures; });
  // From here on manager points at a destroyed component and must not be used again in this test.
  engine->scenes.activeScene()->Destroy(&manager->gameObject());
  // Gives the service's answer time to arrive, so that zero callbacks means the request was
  // dropped and not merely still waiting.
  for (int i = 0; i < 30; ++i) {
    engine->RunFrame(1.0 / 60.0);
    http->WaitForActivity(5);
  }
  EXPECT_EQ(out->calls(), 0);
  EXPECT_EQ(APIManager::Instance(), nullptr);
  EXPECT_EQ(http->activeCount(), 0) << "its transfer went with it";

  // One that was never given its services fails at once, once.
  auto* bare = engine->scenes.activeScene()->CreateObject("Bare")->AddComponent<APIManager>();
  Outcome unbound;
  // No frame runs before the checks below, so the failure has to be reported inside this call.
  // That is also why capturing the local by reference works here.
  bare->SendExchangeRequest(
      50, "42", [&](const std::string&) { ++unbound.successes; },
      [&](const std::string& s) {
        ++unbound.failures;
        unbound.text = s;
      });
  EXPECT_EQ(unbound.failures, 1);
  EXPECT_EQ(unbound.text, APIManager::kUnavailableText);
  EXPECT_FALSE(bare->CheckAccessToken());
}

}  // namespace
