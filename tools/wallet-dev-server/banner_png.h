#pragma once
// The house banner picture, drawn in code and encoded as a PNG.
#include <string>

namespace walletdev {

/// A portrait promotion picture of `width` × `height` pixels, as PNG bytes.
std::string MakeBannerPng(int width = 540, int height = 960);

}  // namespace walletdev
