#pragma once
#include <cstdint>
#include <string>

#include "engine/render/text_raster.h"

namespace engine {

/// Everything that decides how a label looks; equal keys give equal pixels.
struct TextCacheKey {
  std::string text;
  bool rich = true;
  bool bold = false;
  float fontSize = 0;
  uint32_t rgb = 0;
  float pixelScale = 0;
  float wrapWidth = 0;
  HorizontalAlign align = HorizontalAlign::kLeft;
  float lineSpacing = 1;
  bool keepInside = false;
  float boxWidth = 0;
  float boxHeight = 0;
  float minFitScale = 1;
  bool operator==(const TextCacheKey&) const = default;
};

}  // namespace engine
