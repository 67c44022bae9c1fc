#pragma once
// Pictures that come from outside (advert creatives, the house banner) are
// decoded only within caps: PNG only, at most kMaxPictureBytes, at most
// kMaxPictureSide pixels a side. Anything else is refused with a reason,
// before the decoder sees more than the file's header. A picture larger than
// the screen is kept at the screen's size: it is never shown larger, and its
// full size would hold tens of megabytes for nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

/// A picture's straight-alpha RGBA8 rows, top to bottom, fitted within the
/// screen; or why there are none.
struct AdPixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  std::string error;
  bool ok() const { return error.empty() && width > 0; }
};

inline constexpr size_t kMaxPictureBytes = 2 * 1024 * 1024;
inline constexpr int kMaxPictureSide = 4096;
/// The screen: a picture is kept at most this wide and this tall.
inline constexpr int kMaxShownWidth = 1080;
inline constexpr int kMaxShownHeight = 1920;

/// Checks `bytes` against the caps and decodes them, scaled down (aspect
/// kept) to fit the screen. Touches nothing shared: safe on any thread.
AdPixels DecodeAdPixels(std::string_view bytes);
/// The sprite of decoded pixels, named `name` (main thread).
AdPicture MakeAdPicture(AdPixels pixels, const std::string& name);
/// Both, on the calling thread.
AdPicture DecodeAdPicture(std::string_view bytes, const std::string& name);

/// Averages `rgba` (`width` x `height`) down to `toWidth` x `toHeight`, each
/// no larger than its source side; colours weighted by their alpha.
std::vector<uint8_t> ShrinkRgba(const std::vector<uint8_t>& rgba, int width, int height,
                                int toWidth, int toHeight);

}  // namespace platform::ads
