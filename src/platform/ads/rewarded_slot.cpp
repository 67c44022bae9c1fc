/*
 * Carries one rewarded video from request to close. Load starts a fetch, Poll watches it and, once
 * it ends, keeps a good creative in loaded_ and returns one event, and Show hands that creative to
 * a player in the active scene. The player reports back through closures holding a weak pointer to
 * self_, so they do nothing once the slot is destroyed. The application is paused before the
 * player is created and resumed after the close callback has run.
 */
#include "platform/ads/rewarded_slot.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "platform/ads/ad_answer_tap.h"

namespace platform::ads {

RewardedSlot::RewardedSlot(AdNetworkContext& context, std::string network)
    : context_(context),
      network_(std::move(network)),
      self_(std::make_shared<RewardedSlot*>(this)) {}

RewardedSlot::~RewardedSlot() {
  *self_ = nullptr;
}

void RewardedSlot::Load(const std::string& fillUrl) {
  loaded_ = {};
  // A session being recorded or replayed decodes its pictures in the frame
  // their bytes arrive: a worker's timing would move the frame the video
  // becomes ready, and a replay must see it on the recorded frame.
  engine::BackgroundWork* work = context_.answers ? nullptr : context_.work;
  load_ = std::make_unique<RewardedCreativeLoad>(*context_.http, fillUrl, network_, work);
}

RewardedSlot::LoadEvent RewardedSlot::Poll() {
  // A load that finishes inside this call is reported in the same frame, since its state is read
  // again after polling.
  if (!load_ || !load_->finished()) {
    if (load_) load_->Poll();
    if (!load_ || !load_->finished()) return LoadEvent::kNone;
  }
  if (AdAnswerTap* tap = context_.answers) {
    using End = AdAnswerTap::LoadEnd;
    const End end = load_->state() == RewardedCreativeLoad::State::kLoaded   ? End::kLoaded
                    : load_->state() == RewardedCreativeLoad::State::kNoFill ? End::kNoFill
                                                                             : End::kFailed;
    // A tap that serves no answers is told how the load ended; one that serves them decides the
    // frame, and load_ stays in place so the next Poll asks again.
    if (!tap->ServesAnswers()) {
      tap->LoadEnded(network_, end);
    } else if (!tap->LoadEndDue(network_, end)) {
      return LoadEvent::kNone;  // held to its recorded frame
    }
  }
  // Emptying load_ ends loading() and makes the next Poll return kNone, so an outcome is reported
  // once.
  std::unique_ptr<RewardedCreativeLoad> done = std::move(load_);
  switch (done->state()) {
    case RewardedCreativeLoad::State::kLoaded:
      loaded_ = done->creative();
      engine::Log::Debug("ads: {} rewarded video loaded ({} s)", network_, loaded_.durationSeconds);
      return LoadEvent::kLoaded;
    case RewardedCreativeLoad::State::kNoFill:
      lastError_ = "no fill";
      engine::Log::Debug("ads: {} has no rewarded video to give (no fill)", network_);
      return LoadEvent::kNoFill;
    default:
      lastError_ = done->error();
      engine::Log::Debug("ads: {} rewarded video failed to load: {}", network_, lastError_);
      return LoadEvent::kFailed;
  }
}

bool RewardedSlot::Show(RewardedVideoCallbacks callbacks) {
  engine::Scene* scene = context_.engine ? context_.engine->scenes.activeScene() : nullptr;
  if (!loaded() || showing() || !scene) {
    engine::Log::Error("ads: {} asked to show a rewarded video it does not have", network_);
    return false;
  }
  if (context_.applicationPaused) context_.applicationPaused(true);
  std::weak_ptr<RewardedSlot*> weak = self_;
  auto closed = std::move(callbacks.onClosed);
  callbacks.onClosed = [weak, closed](bool playedToEnd) {
    auto self = weak.lock();
    if (!self || !*self) return;
    RewardedSlot& slot = **self;
    // Cleared before the caller's callback, so code it runs already sees showing() as false.
    slot.player_ = nullptr;
    if (closed) closed(playedToEnd);
    if (slot.context_.applicationPaused) slot.context_.applicationPaused(false);
  };
  callbacks.onAbandoned = [weak] {
    auto self = weak.lock();
    if (!self || !*self) return;
    (*self)->player_ = nullptr;
    if ((*self)->context_.applicationPaused) (*self)->context_.applicationPaused(false);
  };
  // The creative leaves the slot as the video starts, so loaded() turns false until another load
  // succeeds.
  RewardedCreative shown = std::move(loaded_);
  loaded_ = {};
  player_ = RewardedVideoPlayer::Show(*scene, shown, std::move(callbacks));
  return true;
}

}  // namespace platform::ads
