// The networks outlive every scene: after the scene that subscribed to them
// is gone, whatever order its objects went in, nothing of it is called, and
// a scene loaded again after Pause -> Menu holds exactly the subscriptions a
// first start holds, and keeps the video the network has ready.
#include <array>

#include "adverts/ad_scene_fixture.h"
#include "screens/pause_controller.h"

namespace adverts_test {
namespace {

walletdev::AdsModuleOptions PrimaryOnly() {
  walletdev::AdsModuleOptions ads;
  ads.primary.fill = true;
  ads.secondary.fill = false;
  ads.primary.videoSeconds = 2.0;
  return ads;
}

class SceneReload : public AdSceneTest {
 protected:
  std::array<int, 4> PrimaryListeners() const {
    return {primary().OnAdRewarded.listenerCount(), primary().OnAdClosed.listenerCount(),
            primary().OnAdCompleted.listenerCount(),
            primary().OnAdLeavingApplication.listenerCount()};
  }
  engine::Button* DialogButton(const char* name) const {
    engine::GameObject* o = engine_->scenes.activeScene()->Find(name);
    return o ? o->GetComponent<engine::Button>() : nullptr;
  }
  /// Pause -> Menu: the splash, then the game scene built anew.
  void MenuRoundTrip() {
    Tap(refs().classicMenuButton);
    Frames(30);
    Tap(DialogButton("Menu"));
    Frames(2);
    ASSERT_EQ(engine_->scenes.activeScene()->buildIndex(), 0);
    ASSERT_TRUE(RunUntil([] { return scenes::CurrentMainSceneRefs() != nullptr; }, 420));
    SettleStartUp(true, false, false);
  }
};

TEST_F(SceneReload, TheAdvertsGoingFirstLeaveNoHandlerOfTheOfferBehind) {
  StartGame(PrimaryOnly());
  SettleStartUp(true, false, false);
  // The order a scene teardown took: the adverts, then the offer that
  // subscribed through them.
  engine::Scene& scene = *engine_->scenes.activeScene();
  scene.Destroy(scene.Find("Adverts"));
  Frames(1);
  scene.Destroy(&frame().gameObject());
  Frames(1);
  EXPECT_EQ(PrimaryListeners(), (std::array<int, 4>{0, 0, 0, 0}));
  // The network reporting a video now reaches no one (the sanitizers watch).
  primary().OnAdCompleted.Invoke();
  primary().OnAdRewarded.Invoke(platform::ads::Reward{"coins", 1});
  primary().OnAdClosed.Invoke();
}

TEST_F(SceneReload, MenuRoundTripsKeepOneSetOfHandlersAndTheVideoStillContinuesTheRun) {
  StartGame(PrimaryOnly());
  SettleStartUp(true, false, false);
  const std::array<int, 4> firstStart = PrimaryListeners();
  EXPECT_EQ(firstStart, (std::array<int, 4>{1, 2, 1, 0}))
      << "the offer's three and the controller's close";
  const int loads = primary().loadCount();
  for (int trip = 1; trip <= 2; ++trip) {
    SCOPED_TRACE(trip);
    StartClassic();
    MenuRoundTrip();
    EXPECT_EQ(PrimaryListeners(), firstStart);
    EXPECT_EQ(primary().loadCount(), loads) << "the scene start dropped the ready video";
  }

  // A video closed early after the reloads: the offer of the live scene goes
  // to its restart state.
  StartClassic();
  Hit();
  ASSERT_TRUE(RunUntil([this] { return OfferShowing(); }, 60 * 4));
  Tap(refs().continueWatchButton);
  ASSERT_NE(Video(), nullptr);
  Tap(Video()->closeButton());
  Frames(5);
  EXPECT_TRUE(OfferShowing());
  EXPECT_EQ(Caption(), "RESTART GAME");

  // A video watched to its end continues the new run once.
  Tap(refs().continueRestartButton);
  ASSERT_TRUE(RunUntil([] { return MainController::gameState == State::PLAYING; }, 120));
  ASSERT_TRUE(RunUntil([this] { return primary().IsLoaded(); }, 600));
  Hit();
  ASSERT_TRUE(RunUntil([this] { return OfferShowing(); }, 60 * 4));
  Tap(refs().continueWatchButton);
  WatchAndClose();
  Frames(5);
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_FALSE(OfferShowing());
  EXPECT_EQ(AdvertCounts::Get().continuesGranted, 1);
}

}  // namespace
}  // namespace adverts_test
