#pragma once
// Configures the secondary ad network 3 s after start, caches a rewarded
// video once the network reports itself initialised, initialises it again on
// demand, and, before the continue offer opens, asks every empty rewarded
// source (both networks and the house banner) to load.
#include "engine/behaviour.h"
#include "engine/connection.h"
#include "engine/routine.h"
#include "platform/ads/secondary_ads.h"

class SecondaryAdsController : public engine::Behaviour {
 public:
  static SecondaryAdsController* Instance;

  static constexpr float kInitDelay = 3.0f;

  // Scene references.
  /// The network's layer (a platform service).
  platform::ads::SecondaryAds* sdk = nullptr;
  /// The consent of the deployment settings, declared to the network.
  bool consent = true;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Init();
  void CacheSecondaryAds(bool status);
  void ReInitAds();
  void CacheAds();

 private:
  engine::Routine DelayBeforeInit();
  engine::Connection initialized_;
};
