/*
 * Stores straight-alpha pixels and clears, overlays and averages them. The count of whole rows
 * present in the buffer bounds the row window, and Clear and Composite write only inside that
 * window. Composite sends source pixels one by one through Blend, while Downsample reads through
 * At directly and so needs all the source rows it averages to be held.
 */
#include "art/image.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace art {
Image::Image(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      rowsHeld_(height_),
      rowEnd_(height_),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

Image::Image(int width, int height, std::vector<uint8_t> pixels)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(std::move(pixels)) {
  const size_t rowBytes = static_cast<size_t>(width_) * 4;
  // Counts complete rows only: at width 10 a row takes 40 bytes, so 100 bytes hold 2 rows and the
  // resize drops the last 20 bytes.
  rowsHeld_ = rowBytes == 0 ? height_
                            : static_cast<int>(std::min<size_t>(pixels_.size() / rowBytes,
                                                                static_cast<size_t>(height_)));
  pixels_.resize(rowBytes * rowsHeld_);
  rowEnd_ = rowsHeld_;
}

void Image::SetRowWindow(int begin, int end) {
  rowBegin_ = std::clamp(begin, 0, rowsHeld_);
  // Clamping against the new begin turns a reversed range into an empty window.
  rowEnd_ = std::clamp(end, rowBegin_, rowsHeld_);
}

Rgba Image::Get(int x, int y) const {
  const uint8_t* p = At(x, y);
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::Clear(Rgba color) {
  const uint8_t bytes[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  const size_t end = static_cast<size_t>(rowEnd_) * width_ * 4;
  for (size_t i = static_cast<size_t>(rowBegin_) * width_ * 4; i < end; i += 4) {
    std::copy(bytes, bytes + 4, &pixels_[i]);
  }
}

void Composite(Image& dst, const Image& src, int x, int y, float opacity) {
  const int x0 = std::max(0, x), y0 = std::max(dst.rowBegin(), y);
  // Clipping in destination coordinates keeps i - x within the source: with x = -3 the loop starts
  // at i = 0 and reads source column 3.
  const int x1 = std::min(dst.width(), x + src.width());
  const int y1 = std::min(dst.rowEnd(), y + src.height());
  for (int j = y0; j < y1; ++j) {
    for (int i = x0; i < x1; ++i) {
      const uint8_t* s = src.At(i - x, j - y);
      if (s[3] == 0) continue;
      dst.Blend(i, j, {s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, s[3] / 255.0f}, opacity);
    }
  }
}

Image Downsample(const Image& src, int factor) {
  if (factor <= 1) return src;
  Image out(src.width() / factor, src.height() / factor);
  const float n = static_cast<float>(factor * factor);
  for (int j = 0; j < out.height(); ++j) {
    for (int i = 0; i < out.width(); ++i) {
      // Average in premultiplied form so transparent pixels do not darken edges.
      float r = 0, g = 0, b = 0, a = 0;
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          const uint8_t* p = src.At(i * factor + dx, j * factor + dy);
          const float pa = p[3] / 255.0f;
          r += p[0] * pa;
          g += p[1] * pa;
          b += p[2] * pa;
          a += pa;
        }
      }
      uint8_t* o = out.At(i, j);
      // Dividing by the alpha sum returns to straight colour, while alpha is averaged over all n
      // samples. One opaque red and three clear pixels at factor 2 give red 255 with alpha 64.
      if (a > 0) {
        o[0] = static_cast<uint8_t>(std::lround(std::min(255.0f, r / a)));
        o[1] = static_cast<uint8_t>(std::lround(std::min(255.0f, g / a)));
        o[2] = static_cast<uint8_t>(std::lround(std::min(255.0f, b / a)));
      }
      o[3] = static_cast<uint8_t>(std::lround(std::min(255.0f, a / n * 255.0f)));
    }
  }
  return out;
}

}  // namespace art
