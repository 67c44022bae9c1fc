/*
 * Fetches one picture over HTTP, decodes it and puts it on an image shown in place of a rewarded
 * advert. Start wires the two buttons and runs LoadTexture, which CacheBanner can run again later.
 * IsLoaded turns true once that routine has given the image a sprite. Rewarded_Show then opens the
 * panel, and CloseBanner resumes the run through MainController before hiding it.
 */
#include "adverts/banner_cntr.h"

#include "adverts/advert_counts.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "game/main_controller.h"
#include "platform/ads/ad_picture.h"
#include "platform/ads/ad_picture_decode.h"
#include "platform/http/http_client.h"

BannerCntr* BannerCntr::Instance = nullptr;

void BannerCntr::Awake() {
  Instance = this;
}

void BannerCntr::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

std::string BannerCntr::SchemeAndHost(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos || scheme == 0) return "";
  const size_t pathAt = url.find_first_of("/?#", scheme + 3);
  std::string out = url.substr(0, pathAt);
  return out.size() > scheme + 3 ? out : "";
}

void BannerCntr::Start() {
  // The default colour has zero alpha, so the image stays invisible until LoadTexture gives it a
  // sprite and turns it white.
  if (_rewardedImage) _rewardedImage->color = color;
  if (_rewardedButton)
    pictureClick_ = _rewardedButton->onClick.Connect([this] { RedirectionURL(); });
  if (_rewarded) _rewarded->SetActive(false);
  if (_RewardedCloseButton)
    closeClick_ = _RewardedCloseButton->onClick.Connect([this] { CloseBanner(); });
  StartRoutine(LoadTexture());
}

bool BannerCntr::decoding() const {
  return decode_ && !decode_->done();
}

bool BannerCntr::IsLoaded() const {
  return _rewardedImage && _rewardedImage->sprite;
}

void BannerCntr::Rewarded_Show() {
  if (!_rewarded) return;
  ++AdvertCounts::Get().bannerShown;
  _rewarded->SetActive(true);
  // Hidden at every show, because the previous one left the button active.
  if (_RewardedCloseButton) _RewardedCloseButton->gameObject().SetActive(false);
  StartRoutine(CloseButton());
}

engine::Routine BannerCntr::CloseButton() {
  co_await engine::Wait(kCloseButtonDelay);
  if (_RewardedCloseButton) _RewardedCloseButton->gameObject().SetActive(true);
}

void BannerCntr::CloseBanner() {
  if (MainController::instance) MainController::instance->StartContinueGame();
  Rewarded_Hide();
  if (MainController::instance) MainController::instance->PlayMusic(true);
}

void BannerCntr::Rewarded_Hide() {
  engine::Log::Debug("Banner_Hide");
  if (_rewarded) _rewarded->SetActive(false);
}

void BannerCntr::RedirectionURL() {
  if (walletAppStoreUrl.empty()) {
    engine::Log::Error("BannerCntr: no store page of the wallet app is configured");
    return;
  }
  engine().app.OpenURL(walletAppStoreUrl);
}

void BannerCntr::CacheBanner() {
  StartRoutine(LoadTexture());
}

engine::Routine BannerCntr::LoadTexture() {
  // Start and CacheBanner both come here; the flag makes an overlapping call end at once.
  if (loading_ || !http) co_return;
  if (!hasNetwork || !hasNetwork()) co_return;
  const std::string host = SchemeAndHost(walletBaseUrl);
  if (host.empty()) {
    engine::Log::Error("BannerCntr: the wallet address {} has no host", walletBaseUrl);
    co_return;
  }
  loading_ = true;
  std::shared_ptr<platform::HttpRequest> request = http->Get(host + kPicturePath);
  co_await platform::Await(request);
  if (!request->ok()) {
    // Cleared on failure too, so that a later CacheBanner can try again.
    loading_ = false;
    engine::Log::Debug("BannerCntr: the banner picture did not download: {}", request->error());
    co_return;
  }
  // Decoded on the background-work pool; the frames go on meanwhile.
  decode_ = std::make_unique<platform::ads::AdPictureDecode>(work, std::string(request->body()));
  // The decode has its own copy of the body, so the response can go now.
  request.reset();
  while (!decode_->done()) co_await engine::NextFrame();
  loading_ = false;
  platform::ads::AdPicture picture = platform::ads::MakeAdPicture(decode_->Take(), "banner");
  decode_.reset();
  if (!picture.ok()) {
    engine::Log::Error("BannerCntr: the banner picture is refused: {}", picture.error);
    co_return;
  }
  texture = picture.sprite;
  if (_rewardedImage) _rewardedImage->sprite = texture;
  if (_rewardedImage && _rewardedImage->sprite) _rewardedImage->color = engine::Color::White();
}
