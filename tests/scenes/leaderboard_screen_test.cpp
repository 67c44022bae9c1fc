// The leaderboard screen of the real Main scene against the local services
// server over TLS: its rows with the player's own marked, and each state.
#include "screens/leaderboard_screen.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/render/image.h"
#include "engine/render/text.h"
#include "framework/toast/toast.h"
#include "platform/connectivity/connectivity.h"
#include "platform/game_services/game_services_client.h"
#include "scenes/main_scene_fixture.h"
#include "screens/leaderbord.h"
#include "wallet/local_server.h"

namespace scenes_test {
namespace {

using ScreenState = LeaderboardScreen::State;
// The request path counted in the first test is built from this id, and the last test swaps it out
// and back.
constexpr const char* kBoard = "local-dev-leaderboard";

// Made before the scene's services, which point at it.
struct ServerHolder {
  // Declared before the server, whose database path is built from it, and therefore removed after
  // the server is gone.
  testing_support::TempDir serverDir{"leaderboard-server"};
  testsupport::LocalServer server{serverDir.File("services.db")};
};

// ServerHolder must stay the first base: bases are built in order, so the server exists when its
// settings are passed on, and it outlives the services. Tests bring the scene to a signed-in or
// signed-out state, act on the screen, then run frames until the answer arrives.
class LeaderboardScreenTest : public ServerHolder, public MainSceneTest {
 protected:
  LeaderboardScreenTest() : MainSceneTest(server.Settings()) {}

  // Valid only after LoadMain, since it goes through the current scene's refs.
  LeaderboardScreen& screen() const { return *refs().leaderboardScreen; }
  bool SignedIn() const { return services_->gameServicesClient().IsAuthenticated(); }
  /// Main at home with the player signed in (a second after start).
  void LoadSignedIn() {
    LoadMain();
    ASSERT_TRUE(RunUntil([&] { return SignedIn(); }, 600));
  }
  // Waits for loading to end in whatever state, failure included, for at most ten seconds of
  // frames. A timeout returns only from this helper, so the tests check the state themselves
  // afterwards.
  void WaitForAnswer() {
    ASSERT_TRUE(RunUntil([&] { return screen().state() != ScreenState::kLoading; }, 600));
  }
};

TEST_F(LeaderboardScreenTest, TheTopTwentyShowWithThePlayersOwnRowMarked) {
  auto& gs = server.gameServices();
  for (int i = 0; i < 25; ++i) gs.SubmitScore(kBoard, gs.RegisterPlayer().id, 1000 - i * 10);
  LoadSignedIn();
  Vantorel::Utils::SetBestScore(905);
  Leaderbord::Instance->ReportScores();
  ASSERT_TRUE(RunUntil(
      [&] {
        return server.Count(std::string("POST /games/v1/leaderboards/") + kBoard + "/scores") == 1;
      },
      600));
  Frames(10);

  Tap(refs().leaderboardButton);
  EXPECT_TRUE(screen().frame->activeInHierarchy());
  WaitForAnswer();
  ASSERT_EQ(screen().state(), ScreenState::kShown);
  int shown = 0, own = 0;
  for (const auto& row : screen().rows) {
    if (!row.root->activeInHierarchy()) continue;
    ++shown;
    if (row.name->text.find("(you)") != std::string::npos) {
      ++own;
      EXPECT_EQ(row.rank->text, "#11");
      EXPECT_EQ(row.score->text, "905");
      EXPECT_GT(row.plate->color.r, 0.9f);  // the gold plate
      // Dark ink on the gold: every label stands off its plate.
      for (const engine::Text* t : {row.rank, row.name, row.score}) {
        EXPECT_LT(t->color.r + t->color.g + t->color.b, 1.0f) << t->text;
      }
    } else {
      EXPECT_LT(row.plate->color.r, 0.5f);
      EXPECT_GT(row.name->color.r + row.name->color.g + row.name->color.b, 2.5f);
    }
  }
  EXPECT_EQ(shown, 20);
  EXPECT_EQ(own, 1);
  EXPECT_EQ(screen().rows[0].score->text, "1000");
  EXPECT_FALSE(screen().status->gameObject().activeInHierarchy());
  Tap(screen().closeButton);
  EXPECT_FALSE(screen().frame->activeInHierarchy());
}

TEST_F(LeaderboardScreenTest, TheHomeButtonSignedOutOnlySignsInAndSaysSo) {
  LoadMain();
  // Thirty frames are half a second, which is before the start-up sign-in, so the player is online
  // but still signed out.
  ASSERT_TRUE(RunUntil([&] { return services_->connectivity().IsReachable(); }, 30));
  ASSERT_FALSE(SignedIn());
  refs().leaderboardButton->onClick.Invoke();  // the start-up splash still covers the button
  Frames(1);
  EXPECT_FALSE(screen().frame->activeInHierarchy());
  ASSERT_NE(Toast::instance, nullptr);
  ASSERT_TRUE(Toast::instance->isShowing);
  EXPECT_EQ(Toast::instance->messageTransform->gameObject().GetComponent<engine::Text>()->text,
            LeaderboardScreen::kSigningInText);
  ASSERT_TRUE(RunUntil([&] { return SignedIn(); }, 600));
  // The finished sign-in must not open the screen by itself; the player has to ask again.
  EXPECT_FALSE(screen().frame->activeInHierarchy());
}

// One screen is walked through its states in sequence, and each step starts from what the previous
// one left, so the order matters.
TEST_F(LeaderboardScreenTest, LoadingEmptyOfflineSignedOutAndFailedEachSayWhatIsGoingOn) {
  LoadMain();
  ASSERT_TRUE(RunUntil([&] { return services_->connectivity().IsReachable(); }, 30));
  // Before the sign-in: the player is told, and may try again.
  screen().Open();
  Frames(2);
  EXPECT_EQ(screen().state(), ScreenState::kSignedOut);
  EXPECT_EQ(screen().status->text, LeaderboardScreen::kSignedOutText);
  EXPECT_TRUE(screen().retryButton->gameObject().activeInHierarchy());

  ASSERT_TRUE(RunUntil([&] { return SignedIn(); }, 600));
  screen().Retry();
  // No frame has run since Retry, so the loading state must be set within the call itself.
  EXPECT_EQ(screen().state(), ScreenState::kLoading);
  EXPECT_EQ(screen().status->text, LeaderboardScreen::kLoadingText);
  WaitForAnswer();
  // Nobody has submitted a score to this test's own server, so a valid board comes back without
  // rows.
  EXPECT_EQ(screen().state(), ScreenState::kEmpty);
  EXPECT_EQ(screen().status->text, LeaderboardScreen::kEmptyText);

  screen().leaderBoardId = "no-such-board";  // the service refuses it
  screen().Retry();
  WaitForAnswer();
  EXPECT_EQ(screen().state(), ScreenState::kFailed);
  EXPECT_EQ(screen().status->text, LeaderboardScreen::kFailedText);

  screen().hasNetwork = [] { return false; };
  screen().Retry();
  // Checked without running a frame: being offline is decided at once, even though the refused
  // board id is still set.
  EXPECT_EQ(screen().state(), ScreenState::kOffline);
  EXPECT_EQ(screen().status->text, LeaderboardScreen::kOfflineText);

  // Closed while loading: the late answer changes nothing.
  screen().hasNetwork = [] { return true; };
  // With the valid board back, an answer that was wrongly accepted would turn the state to kEmpty
  // instead of leaving it kClosed.
  screen().leaderBoardId = kBoard;
  screen().Retry();
  screen().Close();
  Frames(60);
  EXPECT_EQ(screen().state(), ScreenState::kClosed);
  EXPECT_FALSE(screen().frame->activeInHierarchy());
}

// The service forgets every session (as when it ends them): the board says
// the player is signed out, and Retry signs in again and shows the board.
TEST_F(LeaderboardScreenTest, RetryAfterTheServiceEndedTheSessionSignsInAgain) {
  auto& gs = server.gameServices();
  gs.SubmitScore(kBoard, gs.RegisterPlayer().id, 420);
  LoadSignedIn();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(serverDir.File("services.db").c_str(), &db), SQLITE_OK);
  sqlite3_busy_timeout(db, 2000);
  EXPECT_EQ(sqlite3_exec(db, "DELETE FROM gs_sessions", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  screen().Open();
  WaitForAnswer();
  ASSERT_EQ(screen().state(), ScreenState::kSignedOut);
  ASSERT_FALSE(SignedIn());
  ASSERT_TRUE(screen().retryButton->gameObject().activeInHierarchy());
  Tap(screen().retryButton);
  EXPECT_EQ(screen().status->text, LeaderboardScreen::kSigningInAgainText);
  WaitForAnswer();
  EXPECT_TRUE(SignedIn());
  EXPECT_EQ(screen().state(), ScreenState::kShown);
  EXPECT_EQ(screen().rows[0].score->text, "420");
}

// A device with a network whose leaderboard service does not answer (its
// port is closed): the home button says the service is unreachable, not that
// it is signing in, and the screen's Retry says the same.
class UnreachableLeaderboardTest : public MainSceneTest {
 protected:
  static platform::DeploymentSettings Closed() {
    platform::DeploymentSettings s;
    s.gameServicesBaseUrl = "https://127.0.0.1:1";
    s.connectivityProbeUrl = "https://127.0.0.1:1/ping";
    s.httpConnectTimeoutSeconds = 2;
    return s;
  }
  UnreachableLeaderboardTest() : MainSceneTest(Closed()) {}
};

TEST_F(UnreachableLeaderboardTest, TheHomeButtonAndRetrySayTheServiceCannotBeReached) {
  LoadMain();
  auto& gs = services_->gameServicesClient();
  ASSERT_TRUE(RunUntil([&] { return gs.lastSignInUnreachable(); }, 600))
      << "the start-up sign-in did not fail";
  if (!services_->connectivity().IsReachable()) GTEST_SKIP() << "this machine has no network";
  LeaderboardScreen& screen = *refs().leaderboardScreen;
  refs().leaderboardButton->onClick.Invoke();  // the start-up splash may still cover it
  Frames(1);
  ASSERT_TRUE(Toast::instance && Toast::instance->isShowing);
  EXPECT_EQ(Toast::instance->messageTransform->gameObject().GetComponent<engine::Text>()->text,
            LeaderboardScreen::kUnreachableText);
  EXPECT_FALSE(screen.frame->activeInHierarchy());

  screen.Open();
  screen.Retry();
  ASSERT_TRUE(RunUntil([&] { return screen.state() != ScreenState::kLoading; }, 600));
  EXPECT_EQ(screen.state(), ScreenState::kUnreachable);
  EXPECT_EQ(screen.status->text, LeaderboardScreen::kUnreachableText);
  EXPECT_TRUE(screen.retryButton->gameObject().activeInHierarchy());
  // Without any network the same screen says the device is offline.
  screen.hasNetwork = [] { return false; };
  screen.Retry();
  EXPECT_EQ(screen.state(), ScreenState::kOffline);
}

}  // namespace
}  // namespace scenes_test
