/*
 * Exercises the static CUtils helpers against a real engine, a settings store and the local
 * deployment settings. CUtils keeps pointers to the engine and settings, and the player data it
 * reads and writes lands in the store bound to CPrefs, so both must be bound before a test and
 * released after it. Time comes from a manual clock and opened pages are recorded in a list, so
 * neither the real time nor a browser is involved. The last tests follow scene changes, with and
 * without a registered fader.
 */
#include "framework/utils/cutils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/engine.h"
#include "framework/prefs/cprefs.h"
#include "framework/utils/first_scene_controller.h"
#include "platform/config/deployment_settings_loader.h"
#include "platform/settings/settings_store.h"
#include "platform/test_support.h"

namespace {

using testing_support::LogCapture;
using testing_support::TempDir;

const char* kOwnStorePage =
    "https://play.google.com/store/apps/details?id=games.brackenfold.nimbora";

// Builds the options in one expression, so the initialiser of engine_ can pass the manual clock in
// at construction. The engine gets only a pointer, so the clock has to outlive it.
engine::EngineOptions OptionsWith(engine::WallClock* clock) {
  engine::EngineOptions options;
  options.wallClock = clock;
  return options;
}

class CUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure here ends SetUp, and the test body is then skipped rather than run with
    // nothing bound.
    ASSERT_TRUE(platform::LoadDeploymentSettings(
        std::string(NIMBORA_SOURCE_DIR) + "/config/local-dev.json", settings_, error))
        << error;
    // Records each address instead of launching it. The returned flag is the launch result, which
    // a test can turn to failure.
    engine_.app.SetUrlOpener([this](const std::string& url) {
      opened_.push_back(url);
      return launchSucceeds_;
    });
    CPrefs::Bind(store_.get());
    CUtils::Bind(&engine_, &settings_);
  }
  void TearDown() override {
    // A loader set by a test captures that test's local variables, so it must be gone before the
    // next test runs.
    CUtils::SetFadingSceneLoader({});
    CUtils::Bind(nullptr, nullptr);
    CPrefs::Bind(nullptr);
  }

  // Declaration order carries the lifetimes: dir_ comes before the store opened in it and clock_
  // before the engine that points to it, so each is destroyed after its user.
  TempDir dir_{"cutils"};
  std::unique_ptr<platform::SettingsStore> store_ =
      platform::SettingsStore::Open(dir_.File("settings.db"));
  engine::ManualClock clock_{0};
  engine::Engine engine_{OptionsWith(&clock_)};
  platform::DeploymentSettings settings_;
  std::vector<std::string> opened_;
  bool launchSucceeds_ = true;
};

TEST_F(CUtilsTest, FreshInstallHasOnlyTheFirstCharacterAndNothingRated) {
  EXPECT_EQ(CUtils::GetPlayerType(), 0);
  EXPECT_TRUE(CUtils::IsPlayerUnlock(0));
  EXPECT_FALSE(CUtils::IsPlayerUnlock(3));
  EXPECT_FALSE(CUtils::IsGameRated());

  CUtils::SetPlayerUnlock(3);
  CUtils::SetPlayerType(3);
  EXPECT_TRUE(CUtils::IsPlayerUnlock(3));
  EXPECT_FALSE(CUtils::IsPlayerUnlock(4));
  EXPECT_EQ(CUtils::GetPlayerType(), 3);
  // Each character has its own key ending in its number, so unlocking 3 leaves 4 locked.
  EXPECT_EQ(store_->GetInt("unlocked_type_3"), 1);
  EXPECT_EQ(store_->GetInt("player_type"), 3);
}

TEST_F(CUtilsTest, RateGameOpensTheOwnStorePageAndMarksRatedEvenIfNothingLaunched) {
  launchSucceeds_ = false;  // the player never gets to rate
  CUtils::RateGame();
  EXPECT_EQ(opened_, std::vector<std::string>{kOwnStorePage});
  EXPECT_TRUE(CUtils::IsGameRated());
  EXPECT_EQ(store_->GetInt("rate_game"), 1);

  CUtils::OpenStore("games.example.other");
  EXPECT_EQ(opened_.back(), "https://play.google.com/store/apps/details?id=games.example.other");
}

TEST_F(CUtilsTest, ClockReadingsFollowTheEngineWallClock) {
  // Two days plus 1.5 seconds is 172801.5 s, or 172801500 ms. The day count keeps its fraction, a
  // little above 2, and isn't rounded down.
  clock_.Set(2 * 86400.0 + 1.5);
  EXPECT_DOUBLE_EQ(CUtils::GetCurrentTime(), 172801.5);
  EXPECT_DOUBLE_EQ(CUtils::GetCurrentTimeInMills(), 172801500.0);
  EXPECT_DOUBLE_EQ(CUtils::GetCurrentTimeInDays(), 172801.5 / 86400.0);
  clock_.Advance(0.25);
  EXPECT_DOUBLE_EQ(CUtils::GetCurrentTime(), 172801.75);
  // A clock swapped in later is the one read.
  engine::ManualClock other{10};
  engine_.SetWallClock(&other);
  EXPECT_DOUBLE_EQ(CUtils::GetCurrentTimeInMills(), 10000.0);
  // `other` is a local, so the engine must drop its pointer before the test returns.
  engine_.SetWallClock(nullptr);
}

TEST_F(CUtilsTest, GetChildrenListsDirectChildrenInOrderActiveOrNot) {
  engine_.scenes.Register("Only", [](engine::Scene&) {});
  engine_.scenes.LoadScene(0);
  engine::Scene& scene = *engine_.scenes.activeScene();
  engine::GameObject* parent = scene.CreateObject("parent");
  engine::GameObject* a = scene.CreateObject("a", parent);
  engine::GameObject* b = scene.CreateObject("b", parent);
  // Sits one level too deep to be listed, so the count stays at two.
  scene.CreateObject("grandchild", a);
  b->SetActive(false);
  auto children = CUtils::GetChildren(parent->transform());
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(&children[0]->gameObject(), a);
  EXPECT_EQ(&children[1]->gameObject(), b);
}

TEST_F(CUtilsTest, SceneChangesGoThroughTheFaderWhenOneIsRegistered) {
  std::vector<std::string> built;
  engine_.scenes.Register("Splash", [&](engine::Scene&) { built.push_back("Splash"); });
  engine_.scenes.Register("Main", [&](engine::Scene&) { built.push_back("Main"); });

  // Indices follow registration, Splash 0 and Main 1, so this builds Main directly.
  CUtils::LoadScene(1, false);
  EXPECT_EQ(built, (std::vector<std::string>{"Main"}));

  {
    LogCapture log;
    CUtils::LoadScene(0, true);  // no fader: loads anyway, and says so
    EXPECT_TRUE(log.HasError("no screen fader")) << log.All();
  }
  EXPECT_EQ(engine_.scenes.activeScene()->name(), "Splash");

  std::vector<int> faded;
  // This loader only notes the index and loads nothing, so the active scene stays Splash.
  CUtils::SetFadingSceneLoader([&](int index) { faded.push_back(index); });
  CUtils::LoadScene(1, true);
  CUtils::ReloadScene(true);
  // The 1 is the scene asked for. The 0 is the reload: Splash is still active because the recorded
  // request for Main was never carried out.
  EXPECT_EQ(faded, (std::vector<int>{1, 0}));
  EXPECT_EQ(built.size(), 2u);  // the fader decides when to load

  CUtils::ReloadScene(false);
  EXPECT_EQ(built, (std::vector<std::string>{"Main", "Splash", "Splash"}));
}

TEST_F(CUtilsTest, FirstSceneControllerAimsAtSixtyFrames) {
  engine_.scenes.Register("First", [](engine::Scene& s) {
    s.CreateObject("controller")->AddComponent<FirstSceneController>();
  });
  engine_.scenes.LoadScene(0);
  EXPECT_EQ(engine_.time.targetFrameRate, 60);
  ASSERT_NE(FirstSceneController::instance, nullptr);
  engine_.scenes.UnloadActive();
  // The static pointer must be cleared when its scene goes, or it would point at a destroyed
  // component.
  EXPECT_EQ(FirstSceneController::instance, nullptr);
}

}  // namespace
