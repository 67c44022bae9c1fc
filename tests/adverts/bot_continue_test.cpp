// The continue-mode bot through the real scene and the local ad server: it
// lets the rocket be hit, watches a video to its end, closes it and plays on;
// the run report counts the road.
#include <nlohmann/json.hpp>

#include "adverts/ad_scene_fixture.h"
#include "app/bot/autoplay_bot.h"
#include "app/report/run_report.h"

namespace adverts_test {
namespace {

class BotContinue : public AdSceneTest {
 protected:
  ~BotContinue() override {
    if (bot_) engine_->RemoveSystem(bot_.get());
  }
  std::unique_ptr<app::AutoplayBot> bot_;
};

TEST_F(BotContinue, TheBotIsHitWatchesAVideoAndPlaysOnInTheSameRun) {
  walletdev::AdsModuleOptions ads;
  ads.primary.videoSeconds = ads.secondary.videoSeconds = 2.0;
  StartGame(ads);
  app::BotOptions options;
  options.mode = app::BotMode::kContinue;
  options.defendSeconds = 4.0;
  bot_ =
      std::make_unique<app::AutoplayBot>(services_->input(), scenes::CurrentMainSceneRefs, options);
  engine_->AddSystem(bot_.get());
  app::RunReport report(*engine_);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      Frames(1);
      report.OnFrame(0.0);
    }
  };
  for (int i = 0; i < 60 * 150 && AdvertCounts::Get().continuesGranted < 2; ++i) frames(1);
  const AdvertCounts& counts = AdvertCounts::Get();
  EXPECT_GE(counts.continuesGranted, 2);
  EXPECT_GE(counts.continueOffers, counts.continuesGranted);
  EXPECT_GE(counts.primaryShown + counts.secondaryShown + counts.bannerShown,
            counts.continuesGranted);
  frames(30);
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_EQ(report.runsStarted(), 1) << "continued, not restarted";

  const nlohmann::json j = nlohmann::json::parse(report.ToJson());
  EXPECT_EQ(j["continue_offers"], counts.continueOffers);
  EXPECT_EQ(j["continues_granted"], counts.continuesGranted);
  EXPECT_EQ(j["adverts_primary"], counts.primaryShown);
  EXPECT_EQ(j["adverts_secondary"], counts.secondaryShown);
  EXPECT_EQ(j["adverts_banner"], counts.bannerShown);
}

}  // namespace
}  // namespace adverts_test
