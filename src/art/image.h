#pragma once

#include <cstdint>
#include <vector>

#include "art/color.h"

namespace art {

// An RGBA8 picture. Pixels are stored row by row from the top, four bytes per
// pixel in the order R, G, B, A, with STRAIGHT (not premultiplied) alpha: the
// layout SDL calls SDL_PIXELFORMAT_RGBA32, ready for a surface or a PNG.
// Drawing coordinates are in pixels, x to the right and y downward; the centre
// of pixel (i, j) is at (i + 0.5, j + 0.5).
class Image {
 public:
  Image() = default;
  /// A fully transparent picture of the given size (negative sizes become 0).
  Image(int width, int height);
  /// A picture of which `pixels` holds the top rows (whole rows of
  /// width x 4 bytes, at most the height), to go on drawing where earlier
  /// bands left off: drawing keeps to the rows held, and a band's memory is
  /// touched only when its rows are.
  Image(int width, int height, std::vector<uint8_t> pixels);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& pixels() { return pixels_; }

  /// Bytes of pixel (x, y); the caller keeps x and y inside the picture.
  uint8_t* At(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
  const uint8_t* At(int x, int y) const {
    return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  }
  Rgba Get(int x, int y) const;

  /// Limits drawing to rows [begin, end) (clamped to the rows held); the rest
  /// is left as it is. Drawing is per pixel, so a picture drawn band by band
  /// through its rows gives the same bytes as one drawn whole.
  void SetRowWindow(int begin, int end);
  /// The rows drawing may change: [rowBegin, rowEnd), all of them at first.
  int rowBegin() const { return rowBegin_; }
  int rowEnd() const { return rowEnd_; }

  /// Replaces every pixel of the row window with `color`.
  void Clear(Rgba color);
  /// Paints `color` over pixel (x, y) with the given coverage (0..1): the
  /// source-over rule for straight alpha. Outside the picture or its row
  /// window: nothing.
  void Blend(int x, int y, Rgba color, float coverage) {
    if (x < 0 || y < rowBegin_ || x >= width_ || y >= rowEnd_) return;
    const float srcA = Clamp01(color.a * coverage);
    if (srcA <= 0.0f) return;
    uint8_t* p = At(x, y);
    if (srcA >= 1.0f) {
      p[0] = ToByte(color.r);
      p[1] = ToByte(color.g);
      p[2] = ToByte(color.b);
      p[3] = 255;
      return;
    }
    constexpr float kInv255 = 1.0f / 255.0f;
    const float keep = p[3] * kInv255 * (1.0f - srcA);
    const float outA = srcA + keep;
    const float inv = 1.0f / outA;
    p[0] = ToByte((color.r * srcA + p[0] * kInv255 * keep) * inv);
    p[1] = ToByte((color.g * srcA + p[1] * kInv255 * keep) * inv);
    p[2] = ToByte((color.b * srcA + p[2] * kInv255 * keep) * inv);
    p[3] = ToByte(outA);
  }

  /// 0..1 to 0..255 with rounding.
  static uint8_t ToByte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

 private:
  int width_ = 0;
  int height_ = 0;
  int rowsHeld_ = 0;
  int rowBegin_ = 0;
  int rowEnd_ = 0;
  std::vector<uint8_t> pixels_;
};

/// Draws `src` over `dst` with its top-left corner at (x, y), clipped to `dst`.
void Composite(Image& dst, const Image& src, int x, int y, float opacity = 1.0f);

/// A copy scaled by an integer factor down (box filter); used to supersample
/// detailed drawings. `factor` 1 returns a copy.
Image Downsample(const Image& src, int factor);

}  // namespace art
