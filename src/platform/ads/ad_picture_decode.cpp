/*
 * Decodes a picture either at once in the constructor or as a pool job, with done() and Take()
 * working alike for both.
 */
#include "platform/ads/ad_picture_decode.h"

#include "engine/background_work.h"

namespace platform::ads {

AdPictureDecode::AdPictureDecode(engine::BackgroundWork* work, std::string bytes) {
  if (!work || work->threads() == 0) {
    made_ = DecodeAdPixels(bytes);
    madeHere_ = true;
    return;
  }
  // The job owns the bytes, so the caller's string need not outlive the constructor.
  job_ = work->PostFirst<AdPixels>([bytes = std::move(bytes)]() { return DecodeAdPixels(bytes); });
}

AdPictureDecode::~AdPictureDecode() = default;

bool AdPictureDecode::done() const {
  return madeHere_ || (job_ && job_->ready());
}

AdPixels AdPictureDecode::Take() {
  if (madeHere_) {
    // Makes done() false again, so a second Take() gives empty pixels whose ok() is false.
    madeHere_ = false;
    return std::move(made_);
  }
  if (!job_ || !job_->ready()) return {};
  AdPixels out = std::move(job_->Take());
  job_.reset();
  return out;
}

}  // namespace platform::ads
