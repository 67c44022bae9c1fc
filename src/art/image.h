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

  /// Replaces every pixel with `color`.
  void Clear(Rgba color);
  /// Paints `color` over pixel (x, y) with the given coverage (0..1): the
  /// source-over rule for straight alpha. Outside the picture: nothing.
  void Blend(int x, int y, Rgba color, float coverage);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

/// Draws `src` over `dst` with its top-left corner at (x, y), clipped to `dst`.
void Composite(Image& dst, const Image& src, int x, int y, float opacity = 1.0f);

/// A copy scaled by an integer factor down (box filter); used to supersample
/// detailed drawings. `factor` 1 returns a copy.
Image Downsample(const Image& src, int factor);

}  // namespace art
