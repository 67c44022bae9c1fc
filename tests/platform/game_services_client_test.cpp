// The game-services and analytics layers against the local services server
// and hostile TLS peers, over real HTTPS on 127.0.0.1.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <optional>

#include "engine/engine.h"
#include "platform/analytics/analytics.h"
#include "platform/credentials/credential_store.h"
#include "platform/game_services/game_services_client.h"
#include "platform/http/http_client.h"
#include "platform/test_support.h"
#include "wallet/local_server.h"

namespace {

using platform::GameServicesClient;
using platform::LeaderboardPage;
using Status = platform::LeaderboardPage::Status;
// Has to be a board the local server knows, since a report to an unknown one is answered with 404.
constexpr const char* kBoard = "local-dev-leaderboard";

/// Outcomes of one completion callback.
struct Calls {
  // Counts calls as well as keeping the latest result, so a test can tell no answer, one answer
  // and a repeated answer apart.
  int count = 0;
  bool last = false;
  // The returned callback points back at this object, which must stay in place until the callback
  // has run.
  auto Record() {
    return [this](bool ok) {
      ++count;
      last = ok;
    };
  }
};

// Holds a local server, a credential store and a client wired into an engine. Members are
// destroyed in reverse order of declaration, so the folder declared first outlasts the database
// and credentials kept in it. The server must precede its use in the constructor, which reads its
// settings.
class GameServicesClientTest : public ::testing::Test {
 protected:
  GameServicesClientTest() { Connect(server->Settings()); }
  ~GameServicesClientTest() override { Disconnect(); }

  // The HTTP client is built first because the game services client is constructed on it. Call
  // Disconnect before connecting again: assigning new objects here would destroy the old ones
  // while they are still registered with the engine.
  void Connect(const platform::DeploymentSettings& settings) {
    http = std::make_unique<platform::HttpClient>(settings);
    client = std::make_unique<GameServicesClient>(*http, store, settings.gameServicesBaseUrl);
    engine.AddSystem(http.get());
    engine.AddSystem(client.get());
  }
  // Unregisters both systems before destroying them, and drops the client before the HTTP client
  // it was built on. The null checks allow repeated calls, as when a test disconnects and the
  // fixture's destructor does so again.
  void Disconnect() {
    if (client) engine.RemoveSystem(client.get());
    if (http) engine.RemoveSystem(http.get());
    client.reset();
    http.reset();
  }
  // Initialize comes before Activate, and sign-in only works after both. Debug logging is switched
  // on so that the log checks cover the wordier output too.
  void Activate() {
    client->Initialize(GameServicesClient::DefaultConfiguration());
    client->SetDebugLogging(true);
    client->Activate();
  }
  // Callbacks arrive while the engine is being pumped, so a test has to wait through here and
  // check the result before it reads what a callback wrote.
  bool Until(const std::function<bool()>& done) {
    return testsupport::PumpUntil(engine, *http, done);
  }
  bool SignIn() {
    Calls auth;
    client->Authenticate(auth.Record());
    // The wait is evaluated first, so count and last are read only after an answer has come. A
    // callback that ran twice makes the sign-in count as failed.
    return Until([&] { return auth.count > 0; }) && auth.count == 1 && auth.last;
  }
  LeaderboardPage Load(int limit = 20) {
    std::optional<LeaderboardPage> page;
    client->LoadScores(kBoard, limit, [&](const LeaderboardPage& p) { page = p; });
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. Without an answer the caller gets a default page.
    EXPECT_TRUE(Until([&] { return page.has_value(); }));
    return page.value_or(LeaderboardPage{});
  }

  testing_support::TempDir dir{"game-services"};
  testing_support::LogCapture log;
  // Held by pointer so that a test can destroy the server midway and see how the client copes with
  // a lost host.
  std::unique_ptr<testsupport::LocalServer> server =
      std::make_unique<testsupport::LocalServer>(dir.File("services.db"));
  platform::CredentialStore store{dir.path() / "credentials", "game-services-credential.json"};
  engine::Engine engine;
  std::unique_ptr<platform::HttpClient> http;
  std::unique_ptr<GameServicesClient> client;
};

TEST_F(GameServicesClientTest, FirstSignInRegistersTheDeviceAndKeepsItsSecretOnlyInTheStore) {
  Activate();
  ASSERT_TRUE(SignIn());
  EXPECT_TRUE(client->IsAuthenticated());
  EXPECT_EQ(server->gameServices().PlayerCount(), 1);
  auto secret = store.Get(GameServicesClient::kSecretKey);
  ASSERT_TRUE(secret && !secret->empty());
  struct stat st {};
  ASSERT_EQ(::stat(store.filePath().c_str(), &st), 0);
  // The mask drops the file type bits. What remains must be read and write for the owner and
  // nothing for anybody else.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(log.All().find(*secret), std::string::npos);

  // The next start signs the same player in without registering again.
  Disconnect();
  // A second store object on the same file, so the player's id and secret have to come from disk
  // and not from the first store's memory.
  platform::CredentialStore reopened{dir.path() / "credentials", "game-services-credential.json"};
  http = std::make_unique<platform::HttpClient>(server->Settings());
  client = std::make_unique<GameServicesClient>(*http, reopened, server->base());
  engine.AddSystem(http.get());
  engine.AddSystem(client.get());
  Activate();
  ASSERT_TRUE(SignIn());
  // Both sign-ins open a session, but only the first one registers a player.
  EXPECT_EQ(server->Count("POST /games/v1/players"), 1);
  EXPECT_EQ(server->Count("POST /games/v1/sessions"), 2);
  EXPECT_EQ(server->gameServices().PlayerCount(), 1);
}

TEST_F(GameServicesClientTest, TheServiceKeepsTheBestAndTheTopTwentyMarkTheOwnRow) {
  auto& gs = server->gameServices();
  // 24 other players from 1000 down in tens, two of them tied at 700.
  for (int i = 0; i < 24; ++i) {
    auto p = gs.RegisterPlayer();
    // Numbers 20 and 21 would have had 800 and 790; at 700 they become the two lowest, below the
    // 770 of number 23.
    gs.SubmitScore(kBoard, p.id, i == 20 || i == 21 ? 700 : 1000 - i * 10);
  }
  Activate();
  ASSERT_TRUE(SignIn());
  Calls report;
  client->ReportScore(905, kBoard, report.Record());
  ASSERT_TRUE(Until([&] { return report.count == 1; }));
  EXPECT_TRUE(report.last);
  // A lower score is still a successful report; it just leaves the stored best of 905 alone.
  client->ReportScore(300, kBoard, report.Record());  // lower: the best stays
  ASSERT_TRUE(Until([&] { return report.count == 2; }));
  EXPECT_TRUE(report.last);
  auto publicId = store.Get(GameServicesClient::kPlayerIdKey);
  ASSERT_TRUE(publicId);
  EXPECT_EQ(gs.BestScore(kBoard, *publicId), 905);

  LeaderboardPage page = Load();
  ASSERT_EQ(page.status, Status::kOk);
  ASSERT_EQ(page.entries.size(), 20u);
  for (size_t i = 1; i < page.entries.size(); ++i) {
    EXPECT_GE(page.entries[i - 1].score, page.entries[i].score);
  }
  // 1000, 990, ... 910 are above: the player is eleventh.
  ASSERT_TRUE(page.player);
  EXPECT_EQ(page.player->rank, 11);
  EXPECT_EQ(page.player->score, 905);
  int selfRows = 0;
  for (const auto& e : page.entries) {
    if (e.self) {
      ++selfRows;
      EXPECT_EQ(e.rank, 11);
    }
  }
  EXPECT_EQ(selfRows, 1);
  // Equal scores share a rank.
  LeaderboardPage all = Load(100);
  int tiedRank = 0, tied = 0;
  for (const auto& e : all.entries) {
    if (e.score == 700) {
      // Zero stands for "not seen yet". The first row at 700 sets the rank, and the second has to
      // match it.
      tiedRank = tiedRank ? tiedRank : static_cast<int>(e.rank);
      EXPECT_EQ(e.rank, tiedRank);
      ++tied;
    }
  }
  // Without this count the rank check would pass even if no tied row had been returned.
  EXPECT_EQ(tied, 2);
}

TEST_F(GameServicesClientTest, CallsBeforeActivationOrWhileSignedOutFailLaterWithoutARequest) {
  Calls auth, report;
  client->Authenticate(auth.Record());  // not yet activated
  EXPECT_EQ(auth.count, 0);             // never inside the call
  Activate();
  client->ReportScore(10, kBoard, report.Record());
  std::optional<LeaderboardPage> page;
  client->LoadScores(kBoard, 20, [&](const LeaderboardPage& p) { page = p; });
  // All three failures are delivered by pumping the engine, though none of them needs an answer
  // from the server.
  ASSERT_TRUE(Until([&] { return auth.count && report.count && page; }));
  EXPECT_FALSE(auth.last);
  EXPECT_FALSE(report.last);
  EXPECT_EQ(page->status, Status::kSignedOut);
  EXPECT_TRUE(server->Paths().empty());
  EXPECT_TRUE(log.HasError("before the layer was activated"));
}

TEST_F(GameServicesClientTest, AStoredPlayerTheServiceNoLongerKnowsStartsAgainAsANewOne) {
  // The server's database is new, so it has never issued this pair. The client has to give up the
  // stored player and register again.
  ASSERT_TRUE(store.Set({{GameServicesClient::kPlayerIdKey, "forgotten"},
                         {GameServicesClient::kSecretKey, "old-secret"}}));
  Activate();
  ASSERT_TRUE(SignIn());
  // This would also hold if no id were stored at all; the successful sign-in and the player count
  // below show that a new player was registered.
  EXPECT_NE(store.Get(GameServicesClient::kPlayerIdKey), "forgotten");
  EXPECT_EQ(server->gameServices().PlayerCount(), 1);
}

TEST_F(GameServicesClientTest, AReportToAnUnknownBoardFailsAndALostHostReadsAsOffline) {
  Activate();
  ASSERT_TRUE(SignIn());
  Calls report;
  client->ReportScore(10, "no-such-board", report.Record());
  ASSERT_TRUE(Until([&] { return report.count == 1; }));
  EXPECT_FALSE(report.last);
  EXPECT_TRUE(log.HasError("score report failed: HTTP error 404"));

  server.reset();  // the host goes away while the player is signed in
  // The player signed in earlier, so the page must report the lost host and not a signed-out
  // state.
  EXPECT_EQ(Load().status, Status::kOffline);
}

// Peers that answer sign-in badly, or not at all: one failure each, nothing
// stored, and the client is free again afterwards.
TEST_F(GameServicesClientTest, AHostileOrSilentHostGivesOneFailureAndStoresNothing) {
  struct Case {
    const char* name;
    std::function<void(testsupport::TlsPeer&)> routes;
  };
  const std::vector<Case> cases = {
      {"not JSON",
       [](testsupport::TlsPeer& p) {
         p.server().Post("/games/v1/players", [](const httplib::Request&, httplib::Response& res) {
           res.set_content("<html>hello</html>", "text/html");
         });
       }},
      {"no secret",
       [](testsupport::TlsPeer& p) {
         p.server().Post("/games/v1/players", [](const httplib::Request&, httplib::Response& res) {
           res.set_content(R"({"player_id":"x","secret":""})", "application/json");
         });
       }},
      // Ids and secrets go into forms and the credential file as they are.
      {"secret with a line break",
       [](testsupport::TlsPeer& p) {
         p.server().Post("/games/v1/players", [](const httplib::Request&, httplib::Response& res) {
           // In the raw string, \r\n are JSON escapes. The text parses without error, and the line
           // break only appears in the decoded secret.
           res.set_content(R"({"player_id":"x","secret":"a\r\nb"})", "application/json");
         });
       }},
      {"60 KB player id",
       [](testsupport::TlsPeer& p) {
         p.server().Post("/games/v1/players", [](const httplib::Request&, httplib::Response& res) {
           // 60 * 1024 is 61440 characters. The JSON is well formed and the secret is filled in,
           // so the length of the id is all there is to refuse.
           res.set_content(R"({"player_id":")" + std::string(60 * 1024, 'x') + R"(","secret":"s"})",
                           "application/json");
         });
       }},
      {"server error",
       [](testsupport::TlsPeer& p) {
         p.server().Post("/games/v1/players",
                         [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
       }},
      {"silent",
       [](testsupport::TlsPeer& p) {
         p.server().Post("/games/v1/players",
                         [&p](const httplib::Request&, httplib::Response&) { p.WaitForRelease(); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TlsPeer peer(testsupport::TrustedCerts());
    c.routes(peer);
    peer.Start();
    // The fixture has already connected to the good server, so that pair must go before a new one
    // is built. Only the game services address is changed; the other settings still come from the
    // local server.
    Disconnect();
    platform::DeploymentSettings settings = server->Settings();
    settings.gameServicesBaseUrl = peer.base();
    Connect(settings);
    Activate();
    Calls auth;
    client->Authenticate(auth.Record());
    ASSERT_TRUE(Until([&] { return auth.count > 0; }));
    // Extra frames after the first answer give a wrongly repeated callback the chance to show up
    // before the count is checked.
    for (int i = 0; i < 10; ++i) engine.RunFrame(1.0 / 60.0);
    EXPECT_EQ(auth.count, 1);
    EXPECT_FALSE(auth.last);
    EXPECT_FALSE(client->IsAuthenticated());
    // The store is shared by all the cases, so a secret kept from one bad answer would also reach
    // the next case.
    EXPECT_FALSE(store.Get(GameServicesClient::kSecretKey));
    EXPECT_TRUE(log.HasError("registering the player failed"));
    // Done inside the loop so that the client is gone before this round's peer is destroyed.
    Disconnect();
  }
}

TEST(Analytics, EventsAreAppendedToTheServersDatabaseAndLostOnesLogged) {
  testing_support::TempDir dir{"analytics"};
  testing_support::LogCapture log;
  auto server = std::make_unique<testsupport::LocalServer>(dir.File("services.db"));
  platform::HttpClient http(server->Settings());
  platform::Analytics analytics(http, server->base(), "games.brackenfold.nimbora");
  engine::Engine engine;
  engine.AddSystem(&http);
  engine.AddSystem(&analytics);
  analytics.LogEvent("Start");
  analytics.LogEvent("Start");
  // LogEvent takes no callback here, so the test waits for the number of events in flight to fall
  // to zero. That happens for lost events as well as delivered ones.
  ASSERT_TRUE(testsupport::PumpUntil(engine, http, [&] { return analytics.inFlight() == 0; }));
  auto events = server->analytics().Events();
  // Two events with the same name stay two rows; they are not merged.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "Start");
  EXPECT_EQ(events[0].app, "games.brackenfold.nimbora");
  EXPECT_EQ(log.ErrorCount(), 0);

  analytics.LogEvent("bad/name");  // refused by the service
  ASSERT_TRUE(testsupport::PumpUntil(engine, http, [&] { return analytics.inFlight() == 0; }));
  EXPECT_TRUE(log.HasError("analytics event bad/name not delivered: HTTP error 400"));
  server.reset();
  analytics.LogEvent("Start");  // nobody listens any more: said once by the client
  ASSERT_TRUE(testsupport::PumpUntil(engine, http, [&] { return analytics.inFlight() == 0; }));
  // An unreachable host is logged below error level, unlike the 400 above: the lost event at
  // debug, the host itself at info.
  EXPECT_TRUE(log.Has(engine::LogLevel::kDebug, "analytics event Start not delivered"));
  EXPECT_TRUE(log.Has(engine::LogLevel::kInfo, "cannot be reached"));
  // Removed in the reverse order of adding, as the fixture's Disconnect does.
  engine.RemoveSystem(&analytics);
  engine.RemoveSystem(&http);
}

}  // namespace
