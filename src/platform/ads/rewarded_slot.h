#pragma once
// The part both ad networks share: one rewarded video that is loaded from the
// ad server, kept until shown, and shown full-screen with the focus loss
// before it and the focus return after its close has been reported.
#include <memory>
#include <string>

#include "platform/ads/ad_network_context.h"
#include "platform/ads/rewarded_creative.h"
#include "platform/ads/rewarded_video_player.h"

namespace platform::ads {

class RewardedSlot {
 public:
  enum class LoadEvent { kNone, kLoaded, kNoFill, kFailed };

  RewardedSlot(AdNetworkContext& context, std::string network);
  ~RewardedSlot();
  RewardedSlot(const RewardedSlot&) = delete;
  RewardedSlot& operator=(const RewardedSlot&) = delete;

  /// Starts loading from `fillUrl`, replacing a load in progress and dropping
  /// a video not yet shown.
  void Load(const std::string& fillUrl);
  /// Reports, once, how the current load ended. Call once per frame.
  LoadEvent Poll();
  bool loading() const { return load_ != nullptr; }
  /// The load under way, or null.
  const RewardedCreativeLoad* load() const { return load_.get(); }
  bool loaded() const { return loaded_.picture != nullptr; }
  bool showing() const { return player_ != nullptr; }
  /// Why the last load failed.
  const std::string& lastError() const { return lastError_; }
  const RewardedCreative& creative() const { return loaded_; }
  RewardedVideoPlayer* player() const { return player_; }

  /// Shows the loaded video over the active scene; false (logged) when there
  /// is none or no scene. `onClosed` runs before the focus comes back.
  bool Show(RewardedVideoCallbacks callbacks);

 private:
  AdNetworkContext& context_;
  std::string network_;
  std::unique_ptr<RewardedCreativeLoad> load_;
  RewardedCreative loaded_;
  std::string lastError_;
  RewardedVideoPlayer* player_ = nullptr;
  /// Cleared when the slot dies, so a late callback of the video does nothing.
  std::shared_ptr<RewardedSlot*> self_;
};

}  // namespace platform::ads
