/*
 * Runs the secondary network as requests to the ad server whose results surface in PollEvents. The
 * constructor sends the initialisation; once a reply confirms it, CacheRewarded may load through
 * slot_, and ShowRewarded turns the player's callbacks into events. With autoCache_ on, a
 * successful initialisation and each close ask for the next load.
 */
#include "platform/ads/secondary_ads.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace platform::ads {

SecondaryAds::SecondaryAds(AdNetworkContext& context, std::string appId, std::string signature)
    : context_(context),
      appId_(std::move(appId)),
      signature_(std::move(signature)),
      slot_(context, kNetwork) {
  Initialize();
}

void SecondaryAds::Initialize() {
  if (init_ && !init_->done()) return;
  init_ = context_.http->Get(context_.serverUrl + "/ads/v1/init?network=" + kNetwork +
                             "&app=" + UrlEncode(appId_) + "&signature=" + UrlEncode(signature_));
}

void SecondaryAds::CacheRewarded() {
  if (slot_.loading() || slot_.loaded()) return;
  if (!initialized_) {
    engine::Log::Error("ads: {} cannot cache a rewarded video before it is initialised", kNetwork);
    failPending_ = true;
    return;
  }
  slot_.Load(context_.serverUrl + "/ads/v1/rewarded?network=" + kNetwork +
             "&unit=default&app=" + UrlEncode(appId_) + "&consent=" + (consent_ ? "1" : "0"));
}

void SecondaryAds::ShowRewarded() {
  // Read before Show, which moves the creative out of the slot.
  const double amount = slot_.creative().rewardAmount;
  RewardedVideoCallbacks callbacks;
  callbacks.onPlayedToEnd = [this, amount] { onRewardedCompleted.Invoke(amount); };
  callbacks.onClicked = [this] { onRewardedClicked.Invoke(); };
  callbacks.onClosed = [this](bool) {
    onRewardedClosed.Invoke();
    if (autoCache_) CacheRewarded();
  };
  slot_.Show(std::move(callbacks));
}

void SecondaryAds::PollEvents(engine::Engine& /*engine*/) {
  if (init_ && init_->done()) {
    // Emptying init_ first handles the reply once and lets an onInitialized handler call
    // Initialize again.
    std::shared_ptr<HttpRequest> done = std::move(init_);
    // With exceptions off, a malformed body gives a discarded value, which is_object() refuses.
    const nlohmann::json reply = nlohmann::json::parse(done->body(), nullptr, false);
    // The field must be the boolean true; a text "true" or the number 1 fails.
    const bool ok = done->ok() && reply.is_object() &&
                    reply.value("initialised", nlohmann::json()) == nlohmann::json(true);
    if (ok) {
      initialized_ = true;
    } else {
      engine::Log::Debug("ads: {} initialisation failed: {}", kNetwork,
                         done->ok() ? "the reply is not an initialisation" : done->error());
    }
    onInitialized.Invoke(ok);
    if (ok && autoCache_) CacheRewarded();
  }
  if (failPending_) {
    failPending_ = false;
    onRewardedLoadFailed.Invoke();
  }
  switch (slot_.Poll()) {
    case RewardedSlot::LoadEvent::kNoFill:
    case RewardedSlot::LoadEvent::kFailed:
      onRewardedLoadFailed.Invoke();
      break;
    // A successful load raises no event; IsRewardedAvailable() shows it.
    default:
      break;
  }
}

}  // namespace platform::ads
