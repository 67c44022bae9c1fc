// The services main hands to the scenes, made for real in a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "framework/prefs/cprefs.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/ads/secondary_ads.h"
#include "platform/analytics/analytics.h"
#include "platform/connectivity/connectivity.h"
#include "platform/game_services/game_services_client.h"
#include "platform/http/http_client.h"
#include "platform/settings/settings_file_retry.h"
#include "platform/settings/settings_store.h"
#include "platform/test_support.h"
#include "scenes/services.h"
#include "wallet/exchange_desk.h"

namespace {

// Each test gets its own temporary folder and its own engine, and makes the services as a local
// variable. The services hold on to the engine they were made with, so they have to go first,
// which the local variable ensures. The engine goes next and the folder last, by the order of the
// two members.
class GameServicesTest : public ::testing::Test {
 protected:
  GameServicesTest() {
    // The last argument 0 keeps a driver already set in the environment. The body runs before any
    // test makes services, so the dummy drivers are in place by the time video or sound is opened.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  testing_support::TempDir dir_{"services"};
  engine::Engine engine_;
};

TEST_F(GameServicesTest, SettingsLiveInTheDataFolderAndOutliveTheServices) {
  scenes::GameServicesOptions options;
  options.dataDir = dir_.File("save/nested");  // made when missing
  std::string error;
  auto services = scenes::GameServices::Create(engine_, options, &error);
  ASSERT_TRUE(services) << error;
  EXPECT_EQ(CPrefs::store(), &services->settings());
  // The frame turns: input first, drawing last.
  const std::vector<engine::EngineSystem*> expected{
      &services->input(),        &services->settingsRetry(),
      &services->http(),         &services->exchanges(),
      &services->connectivity(), &services->rewardedVideo(),
      &services->secondaryAds(), &services->gameServicesClient(),
      &services->analytics(),    &services->physics(),
      &services->audio(),        &services->renderer()};
  // Pointers are compared in order, so a system added, dropped or swapped with its neighbour fails
  // here.
  EXPECT_EQ(engine_.systems(), expected);
  EXPECT_EQ(services->audio().backend(), engine::AudioBackendKind::kSilent);  // headless
  EXPECT_EQ(services->settings().backing(), platform::SettingsStore::Backing::kFile);
  EXPECT_TRUE(services->sprites().Contains("title"));
  EXPECT_NE(services->Clip("music/main"), nullptr);
  // An unknown name gives null, so a caller can ask for a clip without knowing that it exists.
  EXPECT_EQ(services->Clip("no/such/sound"), nullptr);
  // Written through the static CPrefs and read back from the file below, which shows that the
  // binding leads to this store and not just to some store.
  CPrefs::SetInt("best_scored", 42);
  services.reset();
  EXPECT_EQ(CPrefs::store(), nullptr);  // unbound with the services
  EXPECT_TRUE(engine_.systems().empty());

  // Opened directly, since CPrefs has no store by now. The default 0 differs from 42, so a write
  // lost on closing would show.
  auto reopened = platform::SettingsStore::Open(dir_.File("save/nested/settings.db"));
  EXPECT_EQ(reopened->GetInt("best_scored", 0), 42);
}

// BeginCreate makes the first part and each MakeNextPart one more. The return value and `failed`
// are read together: false with `failed` false means more is to come, true means all is made, and
// false with `failed` true means the call could make nothing.
TEST_F(GameServicesTest, MadeInPartsTheyBindOnlyWhenAllAreMadeAndALeftOffStartUnwindsCleanly) {
  scenes::GameServicesOptions options;
  options.dataDir = dir_.File("save");
  std::string error;
  {
    // A page closed after the first part: what was made goes, nothing was bound.
    auto partial = scenes::GameServices::BeginCreate(engine_, options, &error);
    // The partial services end with this block, and the same engine and options serve the full
    // start below, so unwinding must leave nothing behind in either.
    ASSERT_TRUE(partial) << error;
    EXPECT_TRUE(partial->sprites().Contains("title"));
    EXPECT_EQ(CPrefs::store(), nullptr);
    EXPECT_TRUE(engine_.systems().empty());
  }
  EXPECT_TRUE(engine_.systems().empty());

  auto services = scenes::GameServices::BeginCreate(engine_, options, &error);
  ASSERT_TRUE(services) << error;
  // Starts as true, so the check after the first call proves that a successful part writes false
  // to it.
  bool failed = true;
  EXPECT_FALSE(services->MakeNextPart(options, failed, &error));  // the save
  EXPECT_FALSE(failed);
  EXPECT_EQ(services->settings().backing(), platform::SettingsStore::Backing::kFile);
  // The store is open already but not yet bound; binding comes with the last part.
  EXPECT_EQ(CPrefs::store(), nullptr);
  EXPECT_TRUE(services->MakeNextPart(options, failed, &error));  // the systems and the sound
  EXPECT_FALSE(failed);
  EXPECT_EQ(CPrefs::store(), &services->settings());
  EXPECT_EQ(engine_.systems().front(), &services->input());
  EXPECT_EQ(engine_.systems().back(), &services->renderer());
  EXPECT_EQ(engine_.systems().size(), 12u);  // as many as Create makes
  EXPECT_NE(services->Clip("music/main"), nullptr);
  // Nothing more to make: asked again, it says so and changes nothing.
  EXPECT_FALSE(services->MakeNextPart(options, failed, &error));
  // The return value is false here as after the first part, so a loop over the parts has to look
  // at `failed` to stop.
  EXPECT_TRUE(failed);
  EXPECT_EQ(engine_.systems().size(), 12u);
  services.reset();
  EXPECT_EQ(CPrefs::store(), nullptr);
  EXPECT_TRUE(engine_.systems().empty());
}

// Three ways a folder cannot be made: a file stands at the path, a file stands where a parent
// folder should be, and the path is empty.
TEST_F(GameServicesTest, ADataFolderThatCannotBeMadeIsAnErrorAndBindsNothing) {
  const std::string blocker = dir_.File("a-file");
  // The unnamed stream closes at the end of the statement, so the file is on disk before the loop
  // starts.
  std::ofstream(blocker) << "not a folder";
  for (const std::string& dataDir : {blocker, blocker + "/below", std::string()}) {
    scenes::GameServicesOptions options;
    options.dataDir = dataDir;
    std::string error;
    EXPECT_EQ(scenes::GameServices::Create(engine_, options, &error), nullptr) << dataDir;
    EXPECT_NE(error.find("data folder"), std::string::npos) << error;
    EXPECT_EQ(CPrefs::store(), nullptr);
    EXPECT_TRUE(engine_.systems().empty());
  }
}

// A damaged group file refuses the whole installation with one message naming
// the file and the field, before a save folder or a window is made.
TEST_F(GameServicesTest, ADamagedInstallationStartsNothing) {
  namespace fs = std::filesystem;
  // A full copy is damaged, so the assets the other tests read stay as they are.
  const fs::path assets = dir_.path() / "assets";
  fs::copy(fs::path(NIMBORA_ASSET_DIR), assets, fs::copy_options::recursive);
  // Opening the copy for writing empties it, and the new text breaks off after the "obstacles"
  // key, which no JSON parser accepts.
  std::ofstream(assets / "GroupObstacles" / "Group 4.json") << R"({"kind": "group", "obstacles": )";
  engine::EngineOptions eo;
  eo.assetRoot = assets.string();
  // The asset root is handed over when an engine is made, so this test needs a second engine
  // beside the fixture's.
  engine::Engine damagedEngine(eo);

  std::string error;
  EXPECT_EQ(scenes::ReadInstalledObstacles(damagedEngine.resources, error), nullptr);
  EXPECT_NE(error.find("damaged installation"), std::string::npos) << error;
  EXPECT_NE(error.find((assets / "GroupObstacles").string()), std::string::npos) << error;
  EXPECT_NE(error.find("Group 4.json: not valid JSON"), std::string::npos) << error;
  // The message has to stay on one line.
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;

  scenes::GameServicesOptions options;
  options.dataDir = dir_.File("save");
  std::string createError;
  EXPECT_EQ(scenes::GameServices::Create(damagedEngine, options, &createError), nullptr);
  // Create must hand on the reader's message unchanged.
  EXPECT_EQ(createError, error);
  EXPECT_FALSE(fs::exists(dir_.File("save")));
  EXPECT_EQ(CPrefs::store(), nullptr);
  EXPECT_TRUE(damagedEngine.systems().empty());
}

}  // namespace
