#pragma once
// Counters of the renderer, for tests and benchmarks.
#include <cstdint>

namespace engine {

struct RenderStats {
  int64_t frames = 0;
  /// Text textures painted since start. A label whose text, size, colour and
  /// layout did not change is drawn from its cached texture and adds nothing.
  int64_t textRasterizations = 0;
  /// Sheets uploaded as textures since start.
  int64_t textureUploads = 0;
  /// Bytes of pixels held in textures now: pictures, their stretched copies
  /// and labels.
  int64_t textureBytes = 0;
  /// Frames whose background was filled: opaque art left some of the canvas
  /// uncovered.
  int64_t backgroundFills = 0;
  /// Graphics drawn in the last frame.
  int lastFrameDraws = 0;
};

}  // namespace engine
