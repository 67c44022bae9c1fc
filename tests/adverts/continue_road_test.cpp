// The road of a rewarded continue through the real scene, the real ad layers
// and the local ad server over TLS.
#include <algorithm>

#include "adverts/ad_scene_fixture.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/transform.h"
#include "screens/pause_controller.h"

namespace adverts_test {
namespace {

// Each test starts a game, brings a run to a hit and reads the outcome from the game state, the
// time scale, the offer's caption and the AdvertCounts tallies. Fills decides which networks have
// a video, and so what the watch button opens: the secondary when both have one, the primary when
// it alone has, the banner when neither does. StartGame comes first, and SettleStartUp with the
// same flags follows wherever a test depends on what is ready. The later tests leave the adverts
// aside and check the count-down and what a change of focus does at home, in play and at game
// over.
walletdev::AdsModuleOptions Fills(bool primary, bool secondary, double seconds = 2.0) {
  walletdev::AdsModuleOptions ads;
  ads.primary.fill = primary;
  ads.secondary.fill = secondary;
  ads.primary.videoSeconds = ads.secondary.videoSeconds = seconds;
  return ads;
}

class ContinueRoad : public AdSceneTest {
 protected:
  /// A hit during a Classic run, the offer, and a tap on WATCH A VIDEO.
  void HitAndAskForVideo() {
    StartClassic();
    Hit();
    // A failed ASSERT returns from this helper only, so the calling test carries on with its own
    // checks.
    ASSERT_TRUE(OfferShowing());
    EXPECT_EQ(Caption(), "WATCH A VIDEO TO CONTINUE");
    // The exact count makes this helper fit for the first offer of a test only; a second offer has
    // to spell out its steps.
    EXPECT_EQ(AdvertCounts::Get().continueOffers, 1);
    Frames(30);
    Tap(refs().continueWatchButton);
  }
  /// The run goes on unfrozen, with no offer and the marker cleared.
  void ExpectRunContinued() {
    EXPECT_EQ(MainController::gameState, State::PLAYING);
    EXPECT_EQ(engine_->time.timeScale, 1.0f);
    EXPECT_FALSE(OfferShowing());
    // The default of -1 tells a marker that was never written from one that was cleared to 0.
    EXPECT_EQ(CPrefs::GetInt("Ads", -1), 0) << "the focus return clears the advert marker";
    EXPECT_FALSE(refs().classicPause->isPause);
    EXPECT_EQ(AdvertCounts::Get().continuesGranted, 1);
  }
};

TEST_F(ContinueRoad, TheSecondaryVideoWatchedToTheEndContinuesTheRun) {
  StartGame(Fills(true, true));
  SettleStartUp(true, true, false);
  HitAndAskForVideo();
  ASSERT_NE(Video(), nullptr);
  EXPECT_EQ(AdvertCounts::Get().secondaryShown, 1);
  // The video took the focus while the offer was up: only the count-down stopped.
  EXPECT_TRUE(services_->input().applicationPaused());
  EXPECT_FALSE(frame().timeRunning);
  // An offer holds the run by its state, while the time scale stays at 1; a freeze on lost focus
  // during play does the reverse.
  EXPECT_EQ(MainController::gameState, State::PAUSED);
  EXPECT_EQ(engine_->time.timeScale, 1.0f);
  WatchAndClose();
  EXPECT_FALSE(services_->input().applicationPaused());
  ExpectRunContinued();
}

TEST_F(ContinueRoad, ThePrimaryVideoServesWhenTheSecondaryHasNone) {
  StartGame(Fills(true, false));
  SettleStartUp(true, false, false);
  HitAndAskForVideo();
  EXPECT_EQ(AdvertCounts::Get().primaryShown, 1);
  WatchAndClose();
  ExpectRunContinued();
  EXPECT_EQ(CPrefs::GetInt("PrimaryRewarded", 0), 1);
}

TEST_F(ContinueRoad, OnlyTheBannerReadyShowsItAndItsCloseAfterFiveSecondsContinues) {
  StartGame(Fills(false, false));
  SettleStartUp(false, false, false);
  StartClassic();
  Hit();  // asks every empty source to load: the banner comes
  // The banner is requested only at the hit, so the tap waits up to 300 frames, five seconds at 60
  // a second, for it to arrive.
  ASSERT_TRUE(RunUntil([this] { return BannerLoaded(); }, 300));
  Tap(refs().continueWatchButton);
  EXPECT_EQ(AdvertCounts::Get().bannerShown, 1);
  engine::Button* close = refs().bannerCloseButton;
  EXPECT_FALSE(close->gameObject().activeInHierarchy());
  // 290 frames end just short of the 300 that make five seconds, and the 15 below carry the count
  // to 305, so the two checks bracket the moment the button appears.
  Frames(60 * 5 - 10);
  EXPECT_FALSE(close->gameObject().activeInHierarchy()) << "absent for the first 5 s";
  Frames(15);
  EXPECT_TRUE(close->gameObject().activeInHierarchy());
  Tap(close);
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_FALSE(OfferShowing());
  EXPECT_FALSE(BannerCntr::Instance->_rewarded->activeInHierarchy());
  EXPECT_EQ(AdvertCounts::Get().continuesGranted, 1);
}

// The house banner's picture has no words: the banner says what it offers
// and what a tap does, and a tap on those words still reaches the picture.
TEST_F(ContinueRoad, TheBannerSaysWhatItOffersAndATapOnItsWordsReachesThePicture) {
  StartGame(Fills(false, false));
  SettleStartUp(false, false, false);
  StartClassic();
  Hit();
  ASSERT_TRUE(RunUntil([this] { return BannerLoaded(); }, 300));
  Tap(refs().continueWatchButton);
  engine::GameObject* words = nullptr;
  for (engine::Transform* t : BannerCntr::Instance->_rewarded->transform().children()) {
    if (t->gameObject().name() == "Words") words = &t->gameObject();
  }
  ASSERT_NE(words, nullptr);
  ASSERT_TRUE(words->activeInHierarchy());
  // The texts are joined with spaces, so each phrase is found whichever text object holds it, and
  // a failure prints all the words.
  std::string said;
  for (engine::Transform* t : words->transform().children()) {
    if (auto* text = t->gameObject().GetComponent<engine::Text>()) said += text->text + " ";
  }
  EXPECT_NE(said.find("stars"), std::string::npos) << said;
  EXPECT_NE(said.find("Tallyvo wallet app"), std::string::npos) << said;
  EXPECT_NE(said.find("store page"), std::string::npos) << said;

  int clicks = 0;
  refs().bannerPictureButton->onClick.AddListener([&clicks] { ++clicks; });
  // The pointer goes to the centre of the words instead of to the button: if the words caught the
  // tap themselves, the picture's listener would not run and clicks would stay 0.
  const engine::Vec2 at = services_->input().viewport().CanvasToScreen(
      words->GetComponent<engine::RectTransform>()->WorldRect().center());
  // Press and release fall on separate frames, so each is seen by a frame of its own.
  services_->input().InjectPointerDown(at);
  Frames(1);
  services_->input().InjectPointerUp(at);
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ContinueRoad, APrimaryVideoClosedEarlyLeavesTheRestartState) {
  // At ten seconds the video is far from its end when it is closed after 60 frames, one second in.
  StartGame(Fills(true, false, 10.0));
  SettleStartUp(true, false, false);
  HitAndAskForVideo();
  ASSERT_NE(Video(), nullptr);
  Frames(60);
  Tap(Video()->closeButton());
  EXPECT_EQ(MainController::gameState, State::PAUSED);
  EXPECT_TRUE(OfferShowing());
  EXPECT_EQ(Caption(), "RESTART GAME");
  EXPECT_FALSE(frame().playToVideo->activeInHierarchy());
  EXPECT_TRUE(frame().playTimer->activeInHierarchy());
  EXPECT_EQ(AdvertCounts::Get().continuesGranted, 0);
  // Restart starts a new run at once.
  Tap(refs().continueRestartButton);
  Frames(2);
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_FALSE(OfferShowing());
}

TEST_F(ContinueRoad, AContinuedRunOffersTheContinueAgain) {
  StartGame(Fills(true, true));
  SettleStartUp(true, true, false);
  HitAndAskForVideo();
  WatchAndClose();
  ASSERT_EQ(MainController::gameState, State::PLAYING);
  // The next video is cached again after the close.
  ASSERT_TRUE(RunUntil([this] { return secondary().IsRewardedAvailable(); }, 300));
  Frames(60);
  // HitAndAskForVideo can't serve here: it would start a fresh Classic run and expect a single
  // offer, while this hit must fall in the continued run.
  Hit();
  ASSERT_TRUE(OfferShowing());
  EXPECT_EQ(Caption(), "WATCH A VIDEO TO CONTINUE");
  Tap(refs().continueWatchButton);
  WatchAndClose();
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_EQ(AdvertCounts::Get().continueOffers, 2);
  EXPECT_EQ(AdvertCounts::Get().continuesGranted, 2);
}

TEST_F(ContinueRoad, InChallengeTheOfferReadsChallengeFailedWithItsChoicesCentred) {
  StartGame(Fills(true, true));
  SettleStartUp(true, true, false);
  Tap(refs().playChallengeButton);
  ASSERT_TRUE(RunUntil([] { return MainController::gameState == State::LOADED; }, 60));
  mc().StartGame();  // the level's first drag
  // A marker text set before the hit shows whether the offer rewrites the best score: any rewrite
  // would replace it and fail the comparison below.
  frame().bestScore->SetText("shown before");
  Hit();
  Frames(2);
  ASSERT_TRUE(OfferShowing());
  EXPECT_EQ(frame().textHeader->text, "CHALLENGE FAILED");
  auto* title = frame().textHeader->gameObject().GetComponent<engine::RectTransform>();
  EXPECT_LE(frame().textHeader->PreferredWidth(), title->WorldRect().width) << "on one line";
  EXPECT_FALSE(frame().challenge->activeInHierarchy());
  EXPECT_EQ(frame().bestScore->text, "shown before");
  // End run and shop stand either side of the middle, with no gap where the
  // Challenge button was.
  std::vector<float> shown;
  for (engine::Transform* choice :
       refs().continueEndRunButton->gameObject().parent()->transform().children()) {
    // Hidden choices are skipped by their own active flag, so only those that take up room in the
    // row are measured.
    if (!choice->gameObject().activeSelf()) continue;
    shown.push_back(choice->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.x);
  }
  // Centres at -125 and 125 average 0, the middle of the row. The comparison also fixes the number
  // of choices and their order from left to right.
  EXPECT_EQ(shown, (std::vector<float>{-125, 125}));
}

TEST_F(ContinueRoad, WithoutAVerifiedConnectionAHitShowsNoOffer) {
  // Both networks have a video here, so a missing offer comes from the failed probe and not from a
  // lack of adverts.
  StartGame(Fills(true, true), /*probeReachable=*/false);
  Frames(240);
  StartClassic();
  Hit();
  EXPECT_FALSE(OfferShowing());
  ASSERT_TRUE(RunUntil([] { return MainController::gameState == State::GAME_OVER; }, 600));
  EXPECT_EQ(AdvertCounts::Get().continueOffers, 0);
}

TEST_F(ContinueRoad, TheCountDownShowsTenFirstAndZeroLastAndEndsAtElevenSeconds) {
  StartGame(Fills(true, true));
  SettleStartUp(true, true, false);
  StartClassic();
  Hit();
  std::vector<std::string> shown;
  std::vector<float> bar;
  int switchedAt = -1;
  // The loop ends at the switch to the restart caption; 720 frames, a second more than the
  // count-down needs, bound it if the switch never comes.
  for (int frameNo = 1; frameNo <= 60 * 12 && switchedAt < 0; ++frameNo) {
    Frames(1);
    const std::string t = frame().timer->text;
    // A text is stored only when it changes, so some 660 frames shrink to eleven entries, and a
    // skipped or returning number breaks the match with the expected list.
    if (shown.empty() || shown.back() != t) shown.push_back(t);
    if (Caption() == "RESTART GAME") switchedAt = frameNo;
    bar.push_back(frame().progressBar->fillAmount);
  }
  const std::vector<std::string> expected{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"};
  EXPECT_EQ(shown, expected);
  // The switch comes on the frame the eleventh second ends.
  EXPECT_NEAR(switchedAt, 11 * 60, 2);
  // The bar drains with the seconds, from full to empty at the switch.
  EXPECT_GT(bar.front(), 0.97f);
  // Read from back to front the values must not fall, which means that in time order the bar never
  // rises.
  EXPECT_TRUE(std::is_sorted(bar.rbegin(), bar.rend())) << "it never fills up again";
  // The middle sample lies near frame 330 of 660, or 5.5 of 11 seconds, so an even drain leaves
  // the bar half full.
  EXPECT_NEAR(bar[bar.size() / 2], 0.5f, 0.05f);
  EXPECT_LT(bar.back(), 0.02f);
  // Running out of time doesn't end the run by itself: it stays paused on the restart choice.
  EXPECT_EQ(MainController::gameState, State::PAUSED);
}

TEST_F(ContinueRoad, FocusLeavingDuringTheOfferHoldsTheCountDown) {
  StartGame(Fills(true, true));
  SettleStartUp(true, true, false);
  StartClassic();
  Hit();
  // 90 frames are a second and a half, so the focus leaves in the middle of a second.
  Frames(90);
  const int before = frame().timeValue;
  services_->input().InjectBackground(true);
  // Three seconds away would take about three off the count if it still ran.
  Frames(60 * 3);
  EXPECT_EQ(frame().timeValue, before) << "no count while the application is away";
  EXPECT_EQ(engine_->time.timeScale, 1.0f) << "the offer itself is not frozen";
  services_->input().InjectBackground(false);
  // The second that was under way when it went away ends on return.
  Frames(60 + 30);
  // One step is the interrupted second and one is the full second after it; the 90 frames are too
  // few for a third.
  EXPECT_EQ(frame().timeValue, before - 2);
}

TEST_F(ContinueRoad, AFocusChangeAtHomeChangesNothing) {
  StartGame(Fills(true, true));
  Frames(90);
  ASSERT_EQ(MainController::gameState, State::START);
  services_->input().InjectBackground(true);
  Frames(5);
  services_->input().InjectBackground(false);
  Frames(5);
  EXPECT_EQ(MainController::gameState, State::START);
  EXPECT_EQ(engine_->time.timeScale, 1.0f);
}

TEST_F(ContinueRoad, FocusLostDuringPlayFreezesTheRunWithTheFrozenPicture) {
  StartGame(Fills(true, true));
  Frames(90);
  StartClassic();
  PauseController* pause = refs().classicPause;
  services_->input().InjectBackground(true);
  Frames(2);
  services_->input().InjectBackground(false);
  Frames(2);
  // The focus is back by now, yet the run stays frozen: only the player's tap starts it again.
  EXPECT_EQ(engine_->time.timeScale, 0.0f);
  EXPECT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_TRUE(pause->isPause);
  EXPECT_EQ(pause->image->sprite, pause->_sprites[0]);
  // A tap resumes with the running picture.
  Tap(pause->button);
  EXPECT_EQ(engine_->time.timeScale, 1.0f);
  EXPECT_EQ(pause->image->sprite, pause->_sprites[1]);
}

TEST_F(ContinueRoad, AfterAFocusChangeAtGameOverTheNextRunShowsItIsFrozenAndOneTapResumes) {
  StartGame(Fills(true, true));
  SettleStartUp(true, true, false);
  StartClassic();
  Hit();
  Tap(refs().continueEndRunButton);
  ASSERT_EQ(MainController::gameState, State::GAME_OVER);
  services_->input().InjectBackground(true);
  Frames(2);
  services_->input().InjectBackground(false);
  Frames(2);
  ASSERT_EQ(engine_->time.timeScale, 0.0f) << "a game over is frozen too";
  // The time scale is 0 during this wait, so the way from game over to the play button must not
  // depend on scaled time.
  ASSERT_TRUE(
      RunUntil([this] { return refs().playClassicButton->gameObject().activeInHierarchy(); }, 120));
  Tap(refs().playClassicButton);
  ASSERT_EQ(MainController::gameState, State::PLAYING);
  EXPECT_EQ(engine_->time.timeScale, 0.0f) << "the new run starts frozen";
  PauseController* pause = refs().classicPause;
  // Starting a run leaves the time scale alone, so the toggle has to take over the frozen state
  // for a single tap to resume.
  EXPECT_TRUE(pause->isPause);
  EXPECT_EQ(pause->image->sprite, pause->_sprites[0]) << "and the toggle says so";
  Tap(pause->button);
  EXPECT_EQ(engine_->time.timeScale, 1.0f);
  EXPECT_EQ(pause->image->sprite, pause->_sprites[1]);
}

}  // namespace
}  // namespace adverts_test
