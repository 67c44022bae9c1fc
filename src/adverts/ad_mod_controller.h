#pragma once
// Keeps the primary network's rewarded video ready for the continue offer:
// loads one at start unless one is ready already, shows it on request and
// loads the next one each time a video closes.
#include <string>

#include "engine/behaviour.h"
#include "engine/connection.h"
#include "platform/ads/rewarded_video_ad.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class AdModController : public engine::Behaviour {
 public:
  static AdModController* instance;

  /// Where the rocket stands when the controller starts.
  static constexpr engine::Vec2 kPlayerPosition{0.0f, -4.4f};

  // Scene references.
  /// The network's single rewarded-video object (a platform service).
  platform::ads::RewardBasedVideoAd* sdk = nullptr;
  /// The rewarded-video unit of the deployment settings.
  std::string rewardedUnitId;
  engine::GameObject* _shovbanner = nullptr;
  engine::Transform* _player = nullptr;

  /// The network's rewarded-video object, taken by Init; null before.
  platform::ads::RewardBasedVideoAd* _rewardBasedVideoAd = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Init();
  void InitRewardBasedVideo();
  void RequestRewardBasedVideo();
  platform::ads::AdRequest CreateAdRequest() const;
  void ShowRewardBasedVideo();
  bool IsLoadVideo() const;
  void _rewardBasedVideoAd_OnAdClosed();

 private:
  /// The close handler's subscription, made once however often Init runs,
  /// so a close asks for one load.
  engine::Connection closeConnection_;
};
