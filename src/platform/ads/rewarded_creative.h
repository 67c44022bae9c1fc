#pragma once
// One rewarded-video fill from an ad server: the fill request, then the
// creative's picture, both over the game's HTTP client and polled once per
// frame, then the picture's decode on the background-work pool. A reply that is not what a fill
// must be (bad JSON, a picture that is not a PNG within the caps, a silent or failing server) is a
// load failure with a reason, never a crash.
#include <memory>
#include <string>

#include "platform/ads/ad_picture_decode.h"
#include "platform/http/http_client.h"

namespace engine {
class BackgroundWork;
class Sprite;
}  // namespace engine

namespace platform::ads {

struct RewardedCreative {
  std::shared_ptr<engine::Sprite> picture;
  double durationSeconds = 0;
  /// Where a tap on the video leads; empty when the advert has none.
  std::string clickUrl;
  std::string rewardType;
  double rewardAmount = 0;
};

class RewardedCreativeLoad {
 public:
  enum class State { kFetchingFill, kFetchingPicture, kDecodingPicture, kLoaded, kNoFill, kFailed };

  /// Longest video accepted, in seconds.
  static constexpr double kMaxDurationSeconds = 120.0;

  /// Starts the fill request at `fillUrl`. `network` names the network in
  /// the sprite's name and in failure reasons. The picture is decoded on
  /// `work` (here, when null).
  RewardedCreativeLoad(HttpClient& http, std::string fillUrl, std::string network,
                       engine::BackgroundWork* work = nullptr);

  /// Moves the load on as far as the finished transfers allow; never blocks.
  State Poll();
  State state() const { return state_; }
  bool finished() const {
    return state_ == State::kLoaded || state_ == State::kNoFill || state_ == State::kFailed;
  }
  const RewardedCreative& creative() const { return creative_; }
  /// The picture has arrived and its decode is still being made.
  bool decodingPicture() const { return state_ == State::kDecodingPicture && !decode_->done(); }
  /// Why the load failed (kFailed only).
  const std::string& error() const { return error_; }

 private:
  void ReadFill();
  void ReadPicture();
  void TakePicture();
  void Fail(std::string why);

  HttpClient& http_;
  engine::BackgroundWork* work_;
  std::unique_ptr<AdPictureDecode> decode_;
  std::string network_;
  std::shared_ptr<HttpRequest> request_;
  State state_ = State::kFetchingFill;
  RewardedCreative creative_;
  std::string error_;
};

}  // namespace platform::ads
