/*
 * Carries one advert from the fill request to a finished sprite, as a state machine moved on by
 * Poll. ReadFill checks the JSON reply and starts the picture's transfer, ReadPicture hands the
 * bytes to the decode, and TakePicture makes the sprite. One request_ serves both transfers in
 * turn, and state_ tells which of them has finished. Any step can end the load through Fail.
 */
#include "platform/ads/rewarded_creative.h"

#include <nlohmann/json.hpp>

#include "engine/outside_text.h"
#include "platform/ads/ad_picture.h"

namespace platform::ads {
namespace {

bool IsHttps(const std::string& url) {
  return url.rfind("https://", 0) == 0 && url.size() > 8;
}

}  // namespace

RewardedCreativeLoad::RewardedCreativeLoad(HttpClient& http, std::string fillUrl,
                                           std::string network, engine::BackgroundWork* work)
    : http_(http), work_(work), network_(std::move(network)), request_(http_.Get(fillUrl)) {}

RewardedCreativeLoad::State RewardedCreativeLoad::Poll() {
  // The decode is looked at first because request_ is already released in this state, and the test
  // below would return early.
  if (state_ == State::kDecodingPicture) {
    if (decode_->done()) TakePicture();
    return state_;
  }
  if (finished() || !request_ || !request_->done()) return state_;
  if (request_->failed()) {
    Fail(request_->error());
  } else if (state_ == State::kFetchingFill) {
    ReadFill();
  } else {
    ReadPicture();
  }
  return state_;
}

// The reason is taken by value, so text that came from request_ survives its release here.
void RewardedCreativeLoad::Fail(std::string why) {
  error_ = std::move(why);
  state_ = State::kFailed;
  request_.reset();
}

void RewardedCreativeLoad::ReadFill() {
  // With exceptions turned off, malformed JSON comes back as a discarded value, which is tested
  // below.
  const nlohmann::json reply = nlohmann::json::parse(request_->body(), nullptr, false);
  request_.reset();
  if (reply.is_discarded() || !reply.is_object()) return Fail("the fill reply is not JSON");
  auto fill = reply.find("fill");
  if (fill == reply.end() || !fill->is_boolean()) return Fail("the fill reply has no \"fill\"");
  if (!fill->get<bool>()) {
    state_ = State::kNoFill;
    return;
  }
  auto image = reply.find("image");
  auto duration = reply.find("duration");
  auto reward = reply.find("reward");
  if (image == reply.end() || !image->is_string() || !IsHttps(image->get<std::string>())) {
    return Fail("the fill has no https picture address");
  }
  // The type is tested before the value is read, since get<double>() throws on a string. A
  // duration of exactly 120 is accepted, 0 is not.
  if (duration == reply.end() || !duration->is_number() || duration->get<double>() <= 0 ||
      duration->get<double>() > kMaxDurationSeconds) {
    return Fail("the fill's duration is missing or outside 0 to 120 s");
  }
  // value() throws on anything but an object, hence the is_object() test before it; a missing
  // amount becomes null and fails is_number().
  if (reward == reply.end() || !reward->is_object() ||
      !reward->value("amount", nlohmann::json()).is_number()) {
    return Fail("the fill has no reward");
  }
  creative_.durationSeconds = duration->get<double>();
  creative_.rewardAmount = (*reward)["amount"].get<double>();
  const nlohmann::json type = reward->value("type", nlohmann::json());
  creative_.rewardType = type.is_string()
                             ? engine::CleanOutsideText(type.get_ref<const std::string&>(),
                                                        engine::OutsideTextUse::kName)
                             : "";
  // A click-through that is not https is dropped rather than opened.
  const nlohmann::json click = reply.value("click", nlohmann::json());
  if (click.is_string() && IsHttps(click.get<std::string>())) {
    creative_.clickUrl = click.get<std::string>();
  }
  state_ = State::kFetchingPicture;
  request_ = http_.Get(image->get<std::string>());
}

void RewardedCreativeLoad::ReadPicture() {
  // The body is copied because the request is released on the next line while a worker may still
  // be decoding.
  decode_ = std::make_unique<AdPictureDecode>(work_, std::string(request_->body()));
  request_.reset();
  state_ = State::kDecodingPicture;
  // Without pool workers the pixels are ready already, so the load ends within this same Poll.
  if (decode_->done()) TakePicture();
}

void RewardedCreativeLoad::TakePicture() {
  AdPicture picture = MakeAdPicture(decode_->Take(), "advert/" + network_);
  decode_.reset();
  if (!picture.ok()) return Fail(picture.error);
  creative_.picture = std::move(picture.sprite);
  state_ = State::kLoaded;
}

}  // namespace platform::ads
