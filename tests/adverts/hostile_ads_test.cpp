// Ad servers that answer badly: every bad reply is a load failure with a
// clear log line, and the offer falls back to the next source.
#include <mutex>

#include "adverts/ad_scene_fixture.h"

namespace adverts_test {
namespace {

// One bad reply: failure is what the fake networks are told to do, logged is a fragment some log
// line must contain, and name labels failed checks and the test itself.
struct Hostile {
  const char* name;
  AdFailure failure;
  const char* logged;
};

class HostileAds : public AdSceneTest, public ::testing::WithParamInterface<Hostile> {
 protected:
  void SetUp() override {
    engine::Log::SetSink([this](engine::LogLevel, std::string_view line) {
      // The sink and Logged take the same mutex, so a line logged from another thread cannot
      // change the vector during a search.
      std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    });
  }
  // The sink holds this fixture's pointer, so it has to go before the fixture is destroyed.
  void TearDown() override { engine::Log::SetSink(nullptr); }
  bool Logged(const std::string& fragment) {
    std::lock_guard lock(mutex_);
    for (const std::string& l : lines_) {
      if (l.find(fragment) != std::string::npos) return true;
    }
    return false;
  }
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

TEST_P(HostileAds, BothNetworksBrokenTheBannerServesAndNothingCrashes) {
  walletdev::AdsModuleOptions ads;
  // Both networks fail alike, so neither can stand in for the other and only the banner is left.
  ads.primary.failure = ads.secondary.failure = GetParam().failure;
  StartGame(ads);
  ASSERT_TRUE(RunUntil([this] { return frame().primaryHandlersAttached(); }, 400));
  // This waits only for loading to stop, whatever the outcome; the check after it tells failure
  // from success.
  ASSERT_TRUE(RunUntil([this] { return !primary().slot().loading(); }, 60 * 20));
  EXPECT_FALSE(primary().IsLoaded());
  EXPECT_TRUE(Logged("primary rewarded video failed to load")) << GetParam().name;
  EXPECT_TRUE(Logged(GetParam().logged)) << GetParam().name;

  StartClassic();
  Hit();
  // A network that never initialised is asked again and the offer opens 3 s later.
  ASSERT_TRUE(RunUntil([this] { return OfferShowing(); }, 200));
  ASSERT_TRUE(RunUntil([this] { return BannerLoaded(); }, 300));
  Tap(refs().continueWatchButton);
  EXPECT_EQ(AdvertCounts::Get().bannerShown, 1);
  EXPECT_EQ(AdvertCounts::Get().primaryShown + AdvertCounts::Get().secondaryShown, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, HostileAds,
    ::testing::Values(Hostile{"bad JSON", AdFailure::kBadJson, "not JSON"},
                      Hostile{"huge picture", AdFailure::kHugePicture, "outside 1 to 4096"},
                      Hostile{"not a PNG", AdFailure::kNotPng, "is not a PNG"},
                      Hostile{"server error", AdFailure::kError, "failed to load"},
                      Hostile{"silent server", AdFailure::kSilent, "failed to load"}),
    [](const ::testing::TestParamInfo<Hostile>& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so "bad JSON"
      // becomes "bad_JSON".
      std::string n = info.param.name;
      for (char& c : n) {
        if (c == ' ') c = '_';
      }
      return n;
    });

TEST_F(AdSceneTest, ABrokenSecondaryFallsBackToThePrimaryVideo) {
  walletdev::AdsModuleOptions ads;
  // Only the secondary is broken, so a primary count of one after the tap shows that the offer
  // moved on.
  ads.secondary.failure = AdFailure::kNotPng;
  ads.primary.videoSeconds = 2.0;
  StartGame(ads);
  SettleStartUp(true, false, false);
  StartClassic();
  Hit();
  Tap(refs().continueWatchButton);
  EXPECT_EQ(AdvertCounts::Get().primaryShown, 1);
  WatchAndClose();
  EXPECT_EQ(MainController::gameState, State::PLAYING);
}

}  // namespace
}  // namespace adverts_test
