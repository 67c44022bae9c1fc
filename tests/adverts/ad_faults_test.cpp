// Faults of the advert road that are mended: handlers attached once and late
// enough, a click that continues the run when its video closes, the music held by
// a pause, and a restart of the level before level 1.
#include "adverts/ad_mod_controller.h"
#include "adverts/ad_scene_fixture.h"
#include "app/bot/autoplay_bot.h"
#include "engine/audio/audio_source.h"
#include "screens/pause_controller.h"

namespace adverts_test {
namespace {

walletdev::AdsModuleOptions Only(bool primary, bool secondary) {
  walletdev::AdsModuleOptions ads;
  ads.primary.fill = primary;
  ads.secondary.fill = secondary;
  ads.primary.videoSeconds = ads.secondary.videoSeconds = 2.0;
  return ads;
}

using AdFaults = AdSceneTest;

TEST_F(AdFaults, EveryInitOfThePrimaryControllerStillMeansOneLoadPerClose) {
  StartGame(Only(true, false));
  SettleStartUp(true, false, false);
  AdModController::instance->Init();
  AdModController::instance->Init();
  ASSERT_TRUE(RunUntil([this] { return primary().IsLoaded(); }, 300));
  EXPECT_EQ(primary().OnAdClosed.listenerCount(), 2) << "the controller's and the offer's";
  StartClassic();
  Hit();
  Tap(refs().continueWatchButton);
  const int loadsBefore = primary().loadCount();
  WatchAndClose();
  EXPECT_EQ(primary().loadCount(), loadsBefore + 1);
  EXPECT_EQ(MainController::gameState, State::PLAYING);
}

TEST_F(AdFaults, AReadyPrimaryVideoIsKeptThroughTheRetryOfTheOffer) {
  // The secondary network never initialises, so a hit asks both networks
  // again and opens the offer 3 s later.
  walletdev::AdsModuleOptions ads = Only(true, true);
  ads.secondary.failure = AdFailure::kError;
  StartGame(ads);
  SettleStartUp(true, false, false);
  ASSERT_FALSE(secondary().IsInitialized());
  const int loads = primary().loadCount();
  const engine::Sprite* ready = primary().slot().creative().picture.get();
  StartClassic();
  Hit();
  bool keptEveryFrame = true;
  ASSERT_TRUE(RunUntil(
      [&] {
        keptEveryFrame = keptEveryFrame && primary().IsLoaded();
        return OfferShowing();
      },
      60 * 4));
  EXPECT_TRUE(keptEveryFrame) << "the ready video was dropped for a new load";
  EXPECT_EQ(primary().loadCount(), loads);
  EXPECT_EQ(primary().slot().creative().picture.get(), ready) << "a different video";
  Tap(refs().continueWatchButton);
  EXPECT_EQ(AdvertCounts::Get().primaryShown, 1);
  ASSERT_NE(Video(), nullptr);
}

TEST_F(AdFaults, SecondaryHandlersAreAttachedWhenTheNetworkInitialisesLate) {
  // The network's start is refused, so it is still uninitialised when the
  // offer attaches its handlers 3 s after start. A network merely slow to
  // answer would race the frames against the server's clock.
  walletdev::AdsModuleOptions ads = Only(false, true);
  ads.secondary.failure = AdFailure::kError;
  StartGame(ads);
  ASSERT_TRUE(RunUntil([this] { return frame().primaryHandlersAttached(); }, 400));
  ASSERT_FALSE(secondary().IsInitialized());
  EXPECT_FALSE(frame().secondaryHandlersAttached());

  // The network comes back; the fatal hit asks it to initialise again and
  // the offer opens 3 s later.
  walletdev::AdNetworkSettings mended = *adServer().Network(walletdev::AdsModule::kSecondary);
  mended.failure = AdFailure::kNone;
  adServer().SetNetwork(walletdev::AdsModule::kSecondary, mended);
  StartClassic();
  Hit();
  ASSERT_TRUE(RunUntil([this] { return secondary().IsInitialized(); }, 60 * 10));
  EXPECT_TRUE(frame().secondaryHandlersAttached());
  EXPECT_EQ(secondary().onRewardedClosed.listenerCount(), 1);

  ASSERT_TRUE(RunUntil([this] { return OfferShowing(); }, 60 * 4));
  ASSERT_TRUE(RunUntil([this] { return secondary().IsRewardedAvailable(); }, 60 * 5));
  Tap(refs().continueWatchButton);
  EXPECT_EQ(AdvertCounts::Get().secondaryShown, 1);
  WatchAndClose();
  EXPECT_EQ(MainController::gameState, State::PLAYING) << "the late handlers continue the run";
}

TEST_F(AdFaults, AClickOnTheSecondaryVideoEarnsTheContinueItsCloseGives) {
  StartGame(Only(false, true));
  SettleStartUp(false, true, false);
  StartClassic();
  Hit();
  Tap(refs().continueWatchButton);
  ASSERT_NE(Video(), nullptr);
  Tap(Video()->pictureButton());
  EXPECT_EQ(MainController::gameState, State::PAUSED) << "the video still covers the run";
  Tap(Video()->closeButton());  // closed before the end, never "completed"
  Frames(5);
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_FALSE(OfferShowing()) << "no restart state over a run in progress";
  EXPECT_EQ(engine_->time.timeScale, 1.0f);
}

TEST_F(AdFaults, ThePauseToggleHoldsTheMusicAndCarriesItOn) {
  StartGame(Only(false, false));
  Frames(90);
  StartClassic();
  engine::AudioSource* music = mc()._source;
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->isPlaying());
  Tap(refs().classicPause->button);
  EXPECT_EQ(engine_->time.timeScale, 0.0f);
  EXPECT_FALSE(music->isPlaying());
  const double heldAt = music->time();
  Frames(30);
  EXPECT_DOUBLE_EQ(music->time(), heldAt);
  Tap(refs().classicPause->button);
  EXPECT_EQ(engine_->time.timeScale, 1.0f);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_GE(music->time(), heldAt) << "carried on, not started over";
}

TEST_F(AdFaults, RestartingTheLevelTwiceBeforeLevelOneStaysInsideTheChallenge) {
  StartGame(Only(false, false));
  Frames(90);
  Tap(refs().playChallengeButton);
  ASSERT_TRUE(RunUntil([] { return MainController::gameState == State::LOADED; }, 60));
  mc().ContinueLastGame();
  mc().ContinueLastGame();
  EXPECT_GE(mc().spawnLevel, 1);
  // A player defends the rocket, so only a broken level could end the run:
  // the tiles recycle and place the next levels' groups from the level's list.
  app::BotOptions options;
  options.mode = app::BotMode::kChallenge;
  app::AutoplayBot defender(services_->input(), scenes::CurrentMainSceneRefs, options);
  engine_->AddSystem(&defender);
  Frames(60 * 15);
  engine_->RemoveSystem(&defender);
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_EQ(AdvertCounts::Get().continueOffers, 0) << "the rocket was never hit";
  EXPECT_GE(mc().currentLevel, 1);
}

}  // namespace
}  // namespace adverts_test
