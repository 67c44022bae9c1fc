#pragma once
// The primary ad network's rewarded video, as the game sees it: one
// rewarded-video object for the whole application that loads a video for an
// ad request and a unit id, tells whether one is loaded, shows it, and
// reports the reward, the end of the video, its close and a tap that leaves
// the application. Backed by the ad server of the deployment settings.
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/event.h"
#include "platform/ads/rewarded_slot.h"

namespace platform::ads {

/// What a rewarded video pays.
struct Reward {
  std::string type;
  double amount = 0;
};

/// Targeting sent with a load.
struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  bool childDirected = false;
  std::vector<std::pair<std::string, std::string>> extras;

  class Builder;
};

class AdRequest::Builder {
 public:
  Builder& AddTestDevice(std::string id);
  Builder& AddKeyword(std::string keyword);
  Builder& TagForChildDirectedTreatment(bool childDirected);
  Builder& AddExtra(std::string key, std::string value);
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

class RewardBasedVideoAd final : public engine::EngineSystem {
 public:
  static constexpr const char* kNetwork = "primary";

  explicit RewardBasedVideoAd(AdNetworkContext& context);

  /// Starts loading a video for `unitId`; a load in progress is replaced.
  void LoadAd(const AdRequest& request, const std::string& unitId);
  bool IsLoaded() const { return slot_.loaded() && !slot_.showing(); }
  /// Shows the loaded video full-screen; nothing (logged) without one.
  void Show();

  engine::Event<> OnAdLoaded;
  engine::Event<const std::string&> OnAdFailedToLoad;
  /// The video earned its reward (reported as it ends).
  engine::Event<const Reward&> OnAdRewarded;
  /// The video played to its end.
  engine::Event<> OnAdCompleted;
  /// The video left the screen.
  engine::Event<> OnAdClosed;
  /// A tap on the video sent the player to the advertiser.
  engine::Event<> OnAdLeavingApplication;

  /// Loads asked for since start, for diagnostics.
  int loadCount() const { return loadCount_; }
  const RewardedSlot& slot() const { return slot_; }

  void PollEvents(engine::Engine& engine) override;

 private:
  AdNetworkContext& context_;
  RewardedSlot slot_;
  int loadCount_ = 0;
};

}  // namespace platform::ads
