#include "adverts/ad_mod_controller.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"

AdModController* AdModController::instance = nullptr;

void AdModController::Awake() {
  instance = this;
}

void AdModController::Start() {
  if (_shovbanner) _shovbanner->SetActive(true);
  if (_player) _player->SetPosition(kPlayerPosition);
  Init();
}

void AdModController::OnDestroy() {
  // The network's object outlives the scene: it must not call back into it.
  closeConnection_.Disconnect();
  if (instance == this) instance = nullptr;
}

void AdModController::Init() {
  InitRewardBasedVideo();
  RequestRewardBasedVideo();
}

void AdModController::InitRewardBasedVideo() {
  _rewardBasedVideoAd = sdk;
  if (!_rewardBasedVideoAd || closeConnection_.connected()) return;
  closeConnection_ =
      _rewardBasedVideoAd->OnAdClosed.Connect([this] { _rewardBasedVideoAd_OnAdClosed(); });
}

void AdModController::RequestRewardBasedVideo() {
  if (!_rewardBasedVideoAd) {
    engine::Log::Error("AdModController: no rewarded-video object to load into");
    return;
  }
  // A video ready (or on its way) is kept until it is shown: a new load
  // would throw it away, at every scene start and every retry of the offer.
  if (_rewardBasedVideoAd->IsLoaded() || _rewardBasedVideoAd->slot().loading()) return;
  _rewardBasedVideoAd->LoadAd(CreateAdRequest(), rewardedUnitId);
}

platform::ads::AdRequest AdModController::CreateAdRequest() const {
  return platform::ads::AdRequest::Builder()
      .AddTestDevice("SIMULATOR")
      .AddTestDevice("8840395106FEFCDD4069289514DCABCB")
      .AddKeyword("game")
      .TagForChildDirectedTreatment(false)
      .AddExtra("color_bg", "9B30FF")
      .Build();
}

// Does nothing until a video is loaded and doesn't tell the caller, who can ask IsLoadVideo first.
void AdModController::ShowRewardBasedVideo() {
  if (_rewardBasedVideoAd && _rewardBasedVideoAd->IsLoaded()) _rewardBasedVideoAd->Show();
}

bool AdModController::IsLoadVideo() const {
  return _rewardBasedVideoAd && _rewardBasedVideoAd->IsLoaded();
}

void AdModController::_rewardBasedVideoAd_OnAdClosed() {
  RequestRewardBasedVideo();
}
