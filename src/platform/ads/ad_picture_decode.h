#pragma once
// A downloaded picture decoded away from the frame: the bytes go to the
// background-work pool, the frame asks each time whether the pixels are made
// and takes them once they are. A decode at the largest size allowed costs a
// worker a tenth of a second or more; the frame never waits for it.
#include <memory>
#include <string>

#include "platform/ads/ad_picture.h"

namespace engine {
class BackgroundWork;
template <typename T>
class BackgroundJob;
}  // namespace engine

namespace platform::ads {

class AdPictureDecode {
 public:
  /// Starts decoding `bytes` on `work`. Without a pool, or with one that
  /// has no workers (a page built without threads), they are decoded here
  /// and now.
  AdPictureDecode(engine::BackgroundWork* work, std::string bytes);
  ~AdPictureDecode();
  AdPictureDecode(const AdPictureDecode&) = delete;
  AdPictureDecode& operator=(const AdPictureDecode&) = delete;

  /// Whether the pixels are made; never makes them on this thread.
  bool done() const;
  /// The pixels, once done() (the decode is then over; later calls give
  /// nothing).
  AdPixels Take();

 private:
  std::shared_ptr<engine::BackgroundJob<AdPixels>> job_;
  AdPixels made_;
  bool madeHere_ = false;
};

}  // namespace platform::ads
