/*
 * Turns an ad request into a query for the ad server and the slot's results into events. LoadAd
 * hands the finished address to slot_, and PollEvents raises the outcome of that load in a later
 * frame. The events of a running video do not wait for a poll: Show gives the slot callbacks that
 * raise them directly.
 */
#include "platform/ads/rewarded_video_ad.h"

#include "engine/log.h"

namespace platform::ads {

AdRequest::Builder& AdRequest::Builder::AddTestDevice(std::string id) {
  request_.testDevices.push_back(std::move(id));
  return *this;
}

AdRequest::Builder& AdRequest::Builder::AddKeyword(std::string keyword) {
  request_.keywords.push_back(std::move(keyword));
  return *this;
}

AdRequest::Builder& AdRequest::Builder::TagForChildDirectedTreatment(bool childDirected) {
  request_.childDirected = childDirected;
  return *this;
}

AdRequest::Builder& AdRequest::Builder::AddExtra(std::string key, std::string value) {
  request_.extras.emplace_back(std::move(key), std::move(value));
  return *this;
}

RewardBasedVideoAd::RewardBasedVideoAd(AdNetworkContext& context)
    : context_(context), slot_(context, kNetwork) {}

void RewardBasedVideoAd::LoadAd(const AdRequest& request, const std::string& unitId) {
  ++loadCount_;
  std::string url =
      context_.serverUrl + "/ads/v1/rewarded?network=" + kNetwork + "&unit=" + UrlEncode(unitId);
  for (const std::string& device : request.testDevices) url += "&test_device=" + UrlEncode(device);
  for (const std::string& keyword : request.keywords) url += "&keyword=" + UrlEncode(keyword);
  url += std::string("&child_directed=") + (request.childDirected ? "1" : "0");
  // The prefix keeps a caller's key apart from the request's own parameters: an extra named unit
  // is sent as extra_unit.
  for (const auto& [key, value] : request.extras) {
    url += "&extra_" + UrlEncode(key) + "=" + UrlEncode(value);
  }
  slot_.Load(url);
}

void RewardBasedVideoAd::Show() {
  // The callbacks run after this method has returned, so they hold a copy: reward and click
  // address stay those of the video shown, even if the slot takes on another.
  const RewardedCreative creative = slot_.creative();
  RewardedVideoCallbacks callbacks;
  callbacks.onPlayedToEnd = [this, creative] {
    OnAdCompleted.Invoke();
    OnAdRewarded.Invoke(Reward{creative.rewardType, creative.rewardAmount});
  };
  callbacks.onClicked = [this, creative] {
    OnAdLeavingApplication.Invoke();
    if (!creative.clickUrl.empty() && context_.openUrl) context_.openUrl(creative.clickUrl);
  };
  // The flag can be ignored, as a finished video has already raised OnAdCompleted and then
  // OnAdRewarded.
  callbacks.onClosed = [this](bool) { OnAdClosed.Invoke(); };
  slot_.Show(std::move(callbacks));
}

void RewardBasedVideoAd::PollEvents(engine::Engine& /*engine*/) {
  switch (slot_.Poll()) {
    case RewardedSlot::LoadEvent::kLoaded:
      OnAdLoaded.Invoke();
      break;
    case RewardedSlot::LoadEvent::kNoFill:
    case RewardedSlot::LoadEvent::kFailed:
      OnAdFailedToLoad.Invoke(slot_.lastError());
      break;
    case RewardedSlot::LoadEvent::kNone:
      break;
  }
}

}  // namespace platform::ads
