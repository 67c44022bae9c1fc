#pragma once
// The house banner: a full-screen promotion of the rewards-wallet app, one
// picture downloaded from the wallet service's host, shown in place of a
// rewarded video when neither network has one. Its close button appears after
// 5 s; closing it continues the run, tapping the picture opens the wallet
// app's store page.
#include <functional>
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/color.h"
#include "engine/connection.h"
#include "engine/routine.h"
#include "platform/ads/ad_picture_decode.h"

namespace engine {
class BackgroundWork;
class Button;
class GameObject;
class Image;
class Sprite;
}  // namespace engine
namespace platform {
class HttpClient;
}

class BannerCntr : public engine::Behaviour {
 public:
  static BannerCntr* Instance;

  static constexpr float kCloseButtonDelay = 5.0f;
  static constexpr const char* kPicturePath = "/static/images/ad-banner.png";

  // Scene references.
  engine::GameObject* _rewarded = nullptr;
  engine::Image* _rewardedImage = nullptr;
  engine::Button* _rewardedButton = nullptr;
  engine::Button* _RewardedCloseButton = nullptr;
  platform::HttpClient* http = nullptr;
  /// Where the picture is decoded, away from the frame; null: on it.
  engine::BackgroundWork* work = nullptr;
  /// The wallet service's base address (its scheme and host are used).
  std::string walletBaseUrl;
  /// The wallet app's page in the phone's app store.
  std::string walletAppStoreUrl;
  /// Whether the device has a network of any kind. Unbound: none.
  std::function<bool()> hasNetwork;

  std::shared_ptr<engine::Sprite> texture;
  engine::Color color{1, 1, 1, 0};

  void Awake() override;
  void Start() override;
  void OnDisable() override { loading_ = false; }
  void OnDestroy() override;

  bool IsLoaded() const;
  /// The picture has arrived and its decode is still being made.
  bool decoding() const;
  void Rewarded_Show();
  void CloseBanner();
  void Rewarded_Hide();
  void RedirectionURL();
  engine::Routine LoadTexture();
  void CacheBanner();

  /// Scheme and host of `url` ("https://host:port"), or "" when it has none.
  static std::string SchemeAndHost(const std::string& url);

 private:
  engine::Routine CloseButton();
  /// A download is under way; a second one is not started beside it.
  bool loading_ = false;
  std::unique_ptr<platform::ads::AdPictureDecode> decode_;
  engine::Connection pictureClick_;
  engine::Connection closeClick_;
};
