#pragma once
// The secondary ad network, as the game sees it: it starts itself with the
// application id and signature it was made with, reports when it is
// initialised, and keeps one rewarded video at its default place that can be
// cached, shown and cached again automatically. Consent to behavioural use of
// personal data goes with every request. Backed by the ad server of the
// deployment settings.
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/event.h"
#include "platform/ads/rewarded_slot.h"
#include "platform/http/http_client.h"

namespace platform::ads {

class SecondaryAds final : public engine::EngineSystem {
 public:
  static constexpr const char* kNetwork = "secondary";

  /// Starts the initialisation at once.
  SecondaryAds(AdNetworkContext& context, std::string appId, std::string signature);

  bool IsInitialized() const { return initialized_; }
  /// Asks the network to initialise again (a request already running stays).
  void Initialize();
  bool IsRewardedAvailable() const { return slot_.loaded() && !slot_.showing(); }
  /// Starts loading a rewarded video unless one is loading or loaded. Before
  /// initialisation this reports a load failure.
  void CacheRewarded();
  /// Shows the cached video full-screen; nothing (logged) without one.
  void ShowRewarded();
  /// With automatic caching on, the network caches after its initialisation
  /// and after every close.
  void SetAutoCache(bool autoCache) { autoCache_ = autoCache; }
  bool autoCache() const { return autoCache_; }
  void SetConsent(bool consent) { consent_ = consent; }
  bool consent() const { return consent_; }

  /// Initialisation ended, with its success.
  engine::Event<bool> onInitialized;
  engine::Event<> onRewardedClosed;
  /// The video played to its end; carries the reward amount.
  engine::Event<double> onRewardedCompleted;
  engine::Event<> onRewardedClicked;
  engine::Event<> onRewardedLoadFailed;

  const RewardedSlot& slot() const { return slot_; }

  void PollEvents(engine::Engine& engine) override;

 private:
  AdNetworkContext& context_;
  std::string appId_;
  std::string signature_;
  std::shared_ptr<HttpRequest> init_;
  RewardedSlot slot_;
  bool initialized_ = false;
  bool autoCache_ = false;
  bool consent_ = false;
  /// A cache asked before initialisation fails on the next poll, as events do.
  bool failPending_ = false;
};

}  // namespace platform::ads
