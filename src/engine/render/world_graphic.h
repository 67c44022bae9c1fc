#pragma once
// A graphic drawn in world space by the camera (sprite renderers, lines).
// World graphics draw before every canvas, in ascending sortingOrder and, at
// equal order, in the order they were created.
#include <cstdint>

#include "engine/render/draw_context.h"
#include "engine/render/graphic.h"

namespace engine {

class WorldGraphic : public Graphic {
 public:
  WorldGraphic();
  int sortingOrder = 0;
  /// Creation order, the tie-break between equal sorting orders.
  uint64_t creationIndex() const { return creationIndex_; }
  /// Where this graphic paints every pixel fully opaque, in screen pixels;
  /// false when it paints none for sure. The renderer skips filling what
  /// such graphics cover.
  virtual bool OpaqueScreenRect(DrawContext& /*context*/, DrawContext::ScreenRect& /*out*/) {
    return false;
  }

 private:
  uint64_t creationIndex_;
};

}  // namespace engine
