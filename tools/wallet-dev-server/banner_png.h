#pragma once
// Pictures the local services serve (the house banner, advert creatives),
// drawn in code and encoded as PNG.
#include <cstdint>
#include <functional>
#include <string>

namespace walletdev {

struct PngRgb {
  uint8_t r, g, b;
};

/// A portrait promotion picture of `width` × `height` pixels, as PNG bytes.
std::string MakeBannerPng(int width = 540, int height = 960);

/// Encodes `width` × `height` pixels, each asked of `pixel(x, y)`, as an
/// 8-bit RGB PNG.
std::string EncodeRgbPng(int width, int height, const std::function<PngRgb(int, int)>& pixel);

}  // namespace walletdev
