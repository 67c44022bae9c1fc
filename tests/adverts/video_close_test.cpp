// A rewarded video covers the run until it closes: whatever it reported
// before (its end, its reward, a tap on it), the run stands still under it,
// and its close continues the run once.
#include "adverts/ad_scene_fixture.h"
#include "track/back_item.h"

namespace adverts_test {
namespace {

enum class Network { kPrimary, kSecondary };
enum class Watch { kToTheEnd, kClickThenCloseEarly, kClickThenToTheEnd };

struct Case {
  const char* what;
  Network network;
  Watch watch;
};

class VideoClose : public AdSceneTest, public ::testing::WithParamInterface<Case> {
 protected:
  void StartOn(Network network) {
    walletdev::AdsModuleOptions ads;
    ads.primary.fill = network == Network::kPrimary;
    ads.secondary.fill = network == Network::kSecondary;
    ads.primary.videoSeconds = ads.secondary.videoSeconds = 2.0;
    StartGame(ads);
    SettleStartUp(network == Network::kPrimary, network == Network::kSecondary, false);
  }
  float TrackY() const { return mc().backs[1]->anchoredY(); }
  /// What a network can report again after the close: its end, its reward,
  /// a click and the close itself.
  void ReportEverythingAgain(Network network) {
    if (network == Network::kPrimary) {
      primary().OnAdCompleted.Invoke();
      primary().OnAdRewarded.Invoke(platform::ads::Reward{"coins", 1});
      primary().OnAdClosed.Invoke();
    } else {
      secondary().onRewardedCompleted.Invoke(1.0);
      secondary().onRewardedClicked.Invoke();
      secondary().onRewardedClosed.Invoke();
    }
  }
};

TEST_P(VideoClose, TheRunStandsStillUnderTheVideoAndItsCloseContinuesItOnce) {
  const Case& c = GetParam();
  StartOn(c.network);
  StartClassic();
  Hit();
  ASSERT_TRUE(RunUntil([this] { return OfferShowing(); }, 60 * 4));
  Tap(refs().continueWatchButton);
  ASSERT_NE(Video(), nullptr);

  if (c.watch != Watch::kToTheEnd) Tap(Video()->pictureButton());
  if (c.watch != Watch::kClickThenCloseEarly) {
    ASSERT_TRUE(RunUntil([this] { return Video()->playedToEnd(); }, 60 * 30));
  }
  // The video has rewarded (or been tapped) and still covers the run.
  const float trackY = TrackY();
  Frames(180);
  EXPECT_EQ(MainController::gameState, State::PAUSED);
  EXPECT_EQ(TrackY(), trackY) << "the track moved under the video";
  EXPECT_EQ(AdvertCounts::Get().continuesGranted, 0);

  Tap(Video()->closeButton());
  Frames(5);
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_FALSE(OfferShowing());
  EXPECT_EQ(AdvertCounts::Get().continuesGranted, 1);
  Frames(30);
  EXPECT_NE(TrackY(), trackY) << "the continued run moves";

  // The network repeats itself: the one video has continued its run.
  ReportEverythingAgain(c.network);
  Frames(5);
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_FALSE(OfferShowing()) << "no offer over the live run";
  EXPECT_EQ(AdvertCounts::Get().continuesGranted, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Videos, VideoClose,
    ::testing::Values(
        Case{"primary_to_the_end", Network::kPrimary, Watch::kToTheEnd},
        Case{"secondary_to_the_end", Network::kSecondary, Watch::kToTheEnd},
        Case{"secondary_clicked_closed_early", Network::kSecondary, Watch::kClickThenCloseEarly},
        Case{"secondary_clicked_then_to_the_end", Network::kSecondary, Watch::kClickThenToTheEnd}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace adverts_test
