/*
 * Runs the continue offer as a small state machine. ShowContinueFrame opens it and starts the
 * count-down; from there it ends in a video, in the restart state or in one of the exits that hide
 * the frame. A network video reports back through events, whose handlers lead either to
 * ContinueOnce, which resumes the run, or to OnNoClick, which shows the restart state. The flags
 * timeRunning, heldByFocus_ and videoOpen_ tie these paths together, so every way out of the offer
 * has to leave them consistent.
 */
#include "screens/continue_frame.h"

#include <string>
#include <utility>

#include "adverts/ad_mod_controller.h"
#include "adverts/advert_counts.h"
#include "adverts/banner_cntr.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/outside_text.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "framework/core/timer.h"
#include "framework/prefs/cprefs.h"
#include "game/main_controller.h"
#include "game/vantorel_utils.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/ads/secondary_ads.h"

using Vantorel::Utils;

ContinueFrame* ContinueFrame::Instance = nullptr;

namespace {

void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

MainController* Controller() {
  return MainController::instance;
}

// Looked up afresh on each use, since the advert controller may come or go independently of the
// offer. Null when there is no controller.
platform::ads::RewardBasedVideoAd* PrimaryVideo() {
  return AdModController::instance ? AdModController::instance->_rewardBasedVideoAd : nullptr;
}

}  // namespace

void ContinueFrame::Awake() {
  Instance = this;
}

void ContinueFrame::Start() {
  rewardSuccessSB = false;
  // Just a first value: it is refreshed at each tap on the video button and otherwise only logged.
  isInternetVerify = Online();
  Timer::Schedule(this, kSetupDelay, [this] { SetUpHandlers(); });
}

void ContinueFrame::OnDestroy() {
  // The networks outlive the scene: they must not call into it afterwards.
  DetachHandlers();
  if (Instance == this) Instance = nullptr;
}

// ---- Advert handlers -------------------------------------------------------

void ContinueFrame::SetUpHandlers() {
  if (secondary) {
    if (secondary->IsInitialized()) {
      AttachSecondaryHandlers();
    } else if (!waitForInit_.connected()) {
      // Not initialised yet: attach as soon as it reports itself, once.
      waitForInit_ = secondary->onInitialized.Connect([this](bool ok) {
        // A failed report keeps the subscription, so a later successful one still attaches the
        // handlers.
        if (!ok) return;
        waitForInit_.Disconnect();
        AttachSecondaryHandlers();
      });
    }
  }
  AttachPrimaryHandlers();
}

void ContinueFrame::AttachSecondaryHandlers() {
  // A filled list means the handlers are already attached; a second set would run each handler
  // twice per event.
  if (!secondary || !secondaryConnections_.empty()) return;
  secondaryConnections_.push_back(
      secondary->onRewardedClosed.Connect([this] { OnSecondaryRewardedClosed(); }));
  secondaryConnections_.push_back(secondary->onRewardedCompleted.Connect(
      [this](double amount) { OnSecondaryRewardedCompleted(amount); }));
  secondaryConnections_.push_back(
      secondary->onRewardedClicked.Connect([this] { OnSecondaryRewardedClicked(); }));
  secondaryConnections_.push_back(
      secondary->onRewardedLoadFailed.Connect([this] { OnSecondaryRewardedLoadFailed(); }));
}

void ContinueFrame::AttachPrimaryHandlers() {
  platform::ads::RewardBasedVideoAd* video = PrimaryVideo();
  if (!video || !primaryConnections_.empty()) return;
  primaryConnections_.push_back(video->OnAdRewarded.Connect(
      [this](const platform::ads::Reward& reward) { HandleRewardBasedVideoRewarded(reward); }));
  primaryConnections_.push_back(
      video->OnAdClosed.Connect([this] { HandleRewardBasedVideoClosed(); }));
  primaryConnections_.push_back(
      video->OnAdCompleted.Connect([this] { _rewardBasedVideoAd_OnAdCompleted(); }));
}

void ContinueFrame::DetachHandlers() {
  // The connections find their events themselves, even when the adverts
  // that led to them are already gone.
  waitForInit_.Disconnect();
  secondaryConnections_.clear();
  primaryConnections_.clear();
}

void ContinueFrame::OnSecondaryRewardedCompleted(double /*amount*/) {
  if (secondary) secondary->CacheRewarded();
  // Only noted here. The run resumes in OnSecondaryRewardedClosed, once the video is out of the
  // way.
  rewardSuccessSB = true;
}

void ContinueFrame::OnSecondaryRewardedClicked() {
  if (secondary) secondary->CacheRewarded();
  // The click earns the continue; the run goes on once the video has closed.
  clicked_ = true;
}

void ContinueFrame::OnSecondaryRewardedClosed() {
  if (secondary) secondary->CacheRewarded();
  // Either a completed video or a tap on it earns the continue.
  const bool earned = rewardSuccessSB || clicked_;
  clicked_ = false;
  if (earned) {
    ContinueOnce();
  } else if (std::exchange(videoOpen_, false)) {
    // Closed without earning anything: the flag is taken down first, so a repeated close does not
    // send the offer to its restart state again.
    OnNoClick(false);
  }
}

void ContinueFrame::OnSecondaryRewardedLoadFailed() {
  if (Controller()) Controller()->PlayMusic(true);
}

void ContinueFrame::_rewardBasedVideoAd_OnAdCompleted() {
  // The video still covers the run: its close continues it.
  engine::Log::Debug("the primary video played to its end");
}

void ContinueFrame::HandleRewardBasedVideoRewarded(const platform::ads::Reward& reward) {
  engine::Log::Debug("HandleRewardBasedVideoRewarded: ");
  engine::Log::Debug("sender: RewardBasedVideoAd");
  engine::Log::Debug("args: {} {}", reward.amount, engine::LogSafe(reward.type));
  // The reward travels to the close handler through the settings store, not through a member. Its
  // amount and type are only logged and do not affect the continue.
  CPrefs::SetInt(kPrimaryRewardedKey, 1);
}

void ContinueFrame::HandleRewardBasedVideoClosed() {
  engine::Log::Debug("HandleRewardBasedVideoClosed: ");
  engine::Log::Debug("sender: RewardBasedVideoAd");
  engine::Log::Debug("args: ");
  // Set by the reward event of this video; OnShowRewardedClick has put it back to 0 before
  // showing, so a reward from an earlier video cannot count.
  if (CPrefs::GetInt(kPrimaryRewardedKey, 0) != 0) {
    ContinueOnce();
  } else if (std::exchange(videoOpen_, false)) {
    engine::Log::Debug("OnNoClick");
    OnNoClick(false);
  }
}

void ContinueFrame::ContinueOnce() {
  // One video continues one run, whatever it reported before its close.
  if (!std::exchange(videoOpen_, false)) return;
  if (Controller()) Controller()->StartContinueGame();
}

// ---- The offer -------------------------------------------------------------

void ContinueFrame::SetOfferControls(bool offering) {
  SetActive(playToVideo, offering);
  SetActive(playTimer, !offering);
  SetActive(play, offering);
  if (textVideo) textVideo->SetText(offering ? "WATCH A VIDEO TO CONTINUE" : "RESTART GAME");
}

// Dresses the frame for the current game mode. The challenge object and the best score belong to
// Classic; in the other mode the score text is left untouched.
void ContinueFrame::ApplyMode() {
  const bool classic = Utils::GetGameMode() == Utils::CLASSIC_MODE;
  SetActive(challenge, classic);
  if (classic) {
    if (bestScore) bestScore->SetText(std::to_string(Utils::GetBestScore()));
    if (textHeader) textHeader->SetText("GAME OVER");
    if (bakcground) bakcground->sprite = classicgame;
  } else {
    if (textHeader) textHeader->SetText("CHALLENGE FAILED");
    if (bakcground) bakcground->sprite = challengegame;
  }
}

void ContinueFrame::ShowContinueFrame() {
  ++AdvertCounts::Get().continueOffers;
  SetActive(content, true);
  SetOfferControls(true);
  ApplyMode();
  TimerGO();
}

void ContinueFrame::TimerGO() {
  timeRunning = true;
  heldByFocus_ = false;
  timeValue = kCountdownSeconds;
  if (progressBar) progressBar->SetEnabled(true);
  // The new number retires any older routine: if the last offer ran as 1, this one runs as 2, and
  // the old one ends at its next comparison.
  StartRoutine(IERunCountDown(++countdownGeneration_));
}

void ContinueFrame::UpdateText() {
  if (timer) timer->SetText(std::to_string(timeValue));
}

// Shows 10 down to 0, each for one second, and switches the controls only after the 0 has had its
// second as well. It does not get cancelled from outside; it notices a cleared timeRunning or a
// newer generation when it next wakes.
engine::Routine ContinueFrame::IERunCountDown(int generation) {
  for (;;) {
    if (!timeRunning || generation != countdownGeneration_) co_return;
    UpdateText();
    engine::Log::Debug("{} {} {}", timeValue, isInternetVerify,
                       secondary && secondary->IsInitialized());
    co_await engine::Wait(1.0);
    // Away from the application the count-down waits rather than ending, so
    // it carries on where it was when the application comes back.
    while (heldByFocus_ && generation == countdownGeneration_) co_await engine::NextFrame();
    // Checked again after the waits, because a new offer may have reset timeValue meanwhile and
    // this routine must not count it down.
    if (generation != countdownGeneration_) co_return;
    if (timeValue > 0) {
      --timeValue;
      continue;
    }
    // False when the offer was left during the last second; the controls then already belong to
    // that other path.
    if (timeRunning) {
      SetOfferControls(false);
      timeRunning = false;
      heldByFocus_ = false;
    }
    co_return;
  }
}

void ContinueFrame::StopTimer(bool value) {
  // Only a count-down the focus loss held is let go again: after any way
  // out of the offer the focus return must not revive it.
  if (!value && timeRunning) {
    // Both flags change together: the cleared timeRunning marks the pause, and the held flag keeps
    // the routine waiting instead of ending.
    heldByFocus_ = true;
    timeRunning = false;
  } else if (value && heldByFocus_) {
    heldByFocus_ = false;
    timeRunning = true;
  }
}

// Asks the same sources that OnShowRewardedClick picks from, so passing this check means at least
// one of them can be shown.
bool ContinueFrame::NoSourceReady() const {
  const bool secondaryReady = secondary && secondary->IsRewardedAvailable();
  const platform::ads::RewardBasedVideoAd* video = PrimaryVideo();
  const bool primaryReady = video && video->IsLoaded();
  const bool bannerReady = BannerCntr::Instance && BannerCntr::Instance->IsLoaded();
  return !secondaryReady && !primaryReady && !bannerReady;
}

void ContinueFrame::OnShowRewardedClick() {
  isInternetVerify = Online();
  // Without a verified connection or a ready source the tap goes straight to the restart state,
  // and the count-down stops with it.
  if (!isInternetVerify || NoSourceReady()) {
    OnNoClick(false);
    return;
  }
  if (Controller()) Controller()->PlayMusic(false);
  // Stopped before the video opens. If the video takes the focus, StopTimer then finds nothing
  // running to hold, and the focus return cannot restart the count-down.
  timeRunning = false;
  heldByFocus_ = false;
  SetActive(content, false);
  // Clears what an earlier video left behind, so that only events of the coming one can earn the
  // continue.
  rewardSuccessSB = false;
  clicked_ = false;
  videoOpen_ = false;
  CPrefs::SetInt(kRewardedKey, 1);
  CPrefs::SetInt(kAdsKey, 1);
  CPrefs::SetInt(kPrimaryRewardedKey, 0);
  engine::Log::Debug("1");

  AdvertCounts& counts = AdvertCounts::Get();
  platform::ads::RewardBasedVideoAd* video = PrimaryVideo();
  if (secondary && secondary->IsRewardedAvailable()) {
    engine::Log::Debug("2");
    ++counts.secondaryShown;
    // Raised before the call, so that even a close reported during it finds the video marked as
    // open.
    videoOpen_ = true;
    secondary->ShowRewarded();
  } else if (video && video->IsLoaded()) {
    engine::Log::Debug("3");
    ++counts.primaryShown;
    videoOpen_ = true;
    AdModController::instance->ShowRewardBasedVideo();
  } else if (BannerCntr::Instance) {
    // Reached when neither network has a video, so the banner is what passed the readiness check.
    // videoOpen_ stays false, and a stray close from a network does not touch the offer.
    BannerCntr::Instance->Rewarded_Show();
  }
}

// Puts the frame into its restart state. Besides its own control, it serves taps with nothing to
// show and videos closed without a reward, so it has to bring back both the content and the music.
// The argument is ignored.
void ContinueFrame::OnNoClick(bool /*isContinue*/) {
  if (Controller()) Controller()->PlayMusic(true);
  SetActive(content, true);
  SetOfferControls(false);
  if (progressBar) progressBar->SetEnabled(false);
  ApplyMode();
  timeRunning = false;
  heldByFocus_ = false;
}

// Shared by the exits. Clearing both flags matters: a held flag left up would let the focus return
// revive the count-down behind a hidden frame.
void ContinueFrame::HideAndStop() {
  timeRunning = false;
  heldByFocus_ = false;
  SetActive(content, false);
}

void ContinueFrame::PlayGame() {
  HideAndStop();
  MainController* mc = Controller();
  if (!mc) return;
  // The old run is cleared before either mode starts a new one; unlike StartContinueGame, this
  // path does not carry the run on.
  mc->ResetGame();
  if (Utils::GetGameMode() == Utils::CLASSIC_MODE) {
    mc->StartClassic(false);
  } else {
    mc->LoadRestartChallenge();
  }
}

void ContinueFrame::Play() {
  PlayGame();
}

void ContinueFrame::GameOver() {
  HideAndStop();
  if (Controller()) Controller()->GameOver(false);
}

void ContinueFrame::ShowShop() {
  // The run is ended first, then the shop opens on top of that state.
  GameOver();
  if (Controller()) Controller()->ShowShop();
}

void ContinueFrame::Showrate() {
  HideAndStop();
}

void ContinueFrame::LoadChallenges() {
  HideAndStop();
  if (Controller()) Controller()->StartChallenges(false);
}
