// The leaderboard behaviour in a scene of the real services, against the local
// services server over TLS: the start-up sign-in and "Start" event, the
// leaderboard request while signed out, and which best score is reported.
#include "screens/leaderbord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/headless_loop.h"
#include "engine/scene.h"
#include "game/vantorel_utils.h"
#include "platform/game_services/game_services_client.h"
#include "platform/http/http_client.h"
#include "platform/test_support.h"
#include "scenes/common/leaderbord_object.h"
#include "scenes/services.h"
#include "wallet/local_server.h"

namespace {

constexpr const char* kSessions = "POST /games/v1/sessions";
constexpr const char* kScores = "POST /games/v1/leaderboards/local-dev-leaderboard/scores";
constexpr const char* kEvents = "POST /analytics/v1/events";

/// A device with no network of any kind (no interface up but loopback).
class NoNetwork final : public platform::DeviceNetwork {
 public:
  bool HasNetwork() const override { return false; }
};

class LeaderbordTest : public ::testing::Test {
 protected:
  LeaderbordTest() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  ~LeaderbordTest() override {
    services.reset();
    engine_.reset();
  }

  /// Services pointing at the local server; `online` false points the
  /// connection check at a port where nothing listens, and a game-services
  /// host may be given instead of the server.
  void Start(bool online, const std::string& gameServicesHost = "") {
    engine::EngineOptions eo;
    eo.wallClock = &wall;
    engine_ = std::make_unique<engine::Engine>(eo);
    scenes::GameServicesOptions so;
    so.dataDir = dir.File("data");
    so.deployment = server.Settings();
    if (!online) {
      so.deployment.connectivityProbeUrl = "https://127.0.0.1:1/api/v1/ping";
      // The device itself has no network either.
      so.deviceNetwork = [] { return std::make_unique<NoNetwork>(); };
    }
    if (!gameServicesHost.empty()) so.deployment.gameServicesBaseUrl = gameServicesHost;
    std::string error;
    services = scenes::GameServices::Create(*engine_, so, &error);
    ASSERT_TRUE(services) << error;
    engine_->scenes.Register(
        "Board", [this](engine::Scene& scene) { board = scenes::AddLeaderbord(scene, *services); });
    engine_->scenes.LoadScene("Board");
    services->gameServicesClient().SetLeaderboardScreen([this] { ++screensShown; });
  }
  void Frames(int n) {
    engine::RunHeadlessFrames(*engine_, n, [this](int) {
      wall.Advance(engine::kHeadlessFrameSeconds);
      services->http().WaitForActivity(1);
    });
  }
  bool Until(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) Frames(1);
    return done();
  }
  bool SignedIn() const { return services->gameServicesClient().IsAuthenticated(); }

  testing_support::TempDir dir{"leaderbord"};
  testing_support::LogCapture log;
  testsupport::LocalServer server{dir.File("services.db")};
  engine::ManualClock wall{1'000'000.0};
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<scenes::GameServices> services;
  Leaderbord* board = nullptr;
  int screensShown = 0;
};

TEST_F(LeaderbordTest, WithoutANetworkThereIsNoSignInButStartIsLoggedAfterFourSeconds) {
  Start(false);
  Frames(235);  // 3.9 s
  EXPECT_EQ(server.Count(kEvents), 0);
  // The request is counted as it arrives, the event stored while it is
  // answered: wait for both.
  ASSERT_TRUE(
      Until([&] { return server.Count(kEvents) == 1 && !server.analytics().Events().empty(); }));
  EXPECT_GE(engine_->time.time, 4.0);
  EXPECT_EQ(server.analytics().Events().at(0).name, "Start");
  EXPECT_EQ(server.Count(kSessions), 0);
  EXPECT_FALSE(SignedIn());
}

TEST_F(LeaderbordTest, WithANetworkThePlayerIsSignedInAfterASecondThenStartIsLogged) {
  Start(true);
  Frames(55);
  EXPECT_EQ(server.Count(kSessions), 0);
  ASSERT_TRUE(Until([&] { return SignedIn(); }));
  EXPECT_NE(log.All().find("Auth success"), std::string::npos);
  ASSERT_TRUE(Until([&] { return server.Count(kEvents) == 1; }));
  Frames(300);
  EXPECT_EQ(server.Count(kEvents), 1);  // once per start-up
  EXPECT_EQ(server.Count(kSessions), 1);
}

TEST_F(LeaderbordTest, AskingForTheScreenWhileSignedOutOnlySignsIn) {
  Start(false);
  Frames(1);  // the layer is set up when the behaviour starts
  board->ShowScoresUI();
  ASSERT_TRUE(Until([&] { return SignedIn(); }));
  Frames(5);
  EXPECT_EQ(screensShown, 0);
  board->ShowScoresUI();
  EXPECT_EQ(screensShown, 1);
}

TEST_F(LeaderbordTest, ABestReachedSignedOutIsNotSentTheNextReportSendsTheStoredBest) {
  Start(false);
  Vantorel::Utils::SetBestScore(50);
  board->ReportScores();
  Frames(30);
  EXPECT_EQ(server.Count(kScores), 0);
  EXPECT_NE(log.All().find("Leaderbord ReportScores ok"), std::string::npos);

  board->SignIn();
  ASSERT_TRUE(Until([&] { return SignedIn(); }));
  Vantorel::Utils::SetBestScore(120);
  board->ReportScores();
  ASSERT_TRUE(Until([&] { return log.All().find("report scores success") != std::string::npos; }));
  EXPECT_EQ(server.Count(kScores), 1);
  // The "Start" event may land at any moment around this report, so look for the report itself.
  const auto received = server.Received();
  const auto report = std::find_if(received.rbegin(), received.rend(), [](const auto& request) {
    return request.path == "/games/v1/leaderboards/local-dev-leaderboard/scores";
  });
  ASSERT_NE(report, received.rend());
  EXPECT_EQ(report->body, "score=120");
}

TEST_F(LeaderbordTest, AFailedSignInOnlyLogsAuthFailed) {
  Start(true, "https://127.0.0.1:1");  // nothing listens there
  ASSERT_TRUE(Until([&] { return log.All().find("Auth failed") != std::string::npos; }));
  EXPECT_FALSE(SignedIn());
  EXPECT_EQ(server.Count(kSessions), 0);
  ASSERT_TRUE(Until([&] { return server.Count(kEvents) == 1; }));
}

}  // namespace
