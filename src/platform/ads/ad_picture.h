#pragma once
// Pictures that come from outside (advert creatives, the house banner) are
// decoded only within caps: PNG only, at most kMaxBytes, at most kMaxSide
// pixels a side. Anything else is refused with a reason, before the decoder
// sees more than the file's header.
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Sprite;
}

namespace platform::ads {

struct AdPicture {
  /// The decoded picture, pivot at its centre, 100 pixels per unit; null on
  /// failure.
  std::shared_ptr<engine::Sprite> sprite;
  /// Why the bytes were refused; empty on success.
  std::string error;
  bool ok() const { return sprite != nullptr; }
};

inline constexpr size_t kMaxPictureBytes = 2 * 1024 * 1024;
inline constexpr int kMaxPictureSide = 4096;

/// Decodes `bytes` as a PNG within the caps above. `name` names the sprite.
AdPicture DecodeAdPicture(std::string_view bytes, const std::string& name);

}  // namespace platform::ads
