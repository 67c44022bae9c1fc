#pragma once
// A graphic drawn in world space by the camera (sprite renderers, lines).
// World graphics draw before every canvas, in ascending sortingOrder and, at
// equal order, in the order they were created.
#include <cstdint>
#include <vector>

#include "engine/render/draw_context.h"
#include "engine/render/graphic.h"

namespace engine {

class WorldGraphic : public Graphic {
 public:
  WorldGraphic();
  int sortingOrder = 0;
  /// Creation order, the tie-break between equal sorting orders.
  uint64_t creationIndex() const { return creationIndex_; }
  /// Appends the rectangles, in screen pixels, where this graphic paints
  /// every pixel fully opaque; none where that is not sure. The renderer
  /// skips filling the background where such graphics cover it.
  virtual void AddOpaqueScreenRects(DrawContext& /*context*/,
                                    std::vector<DrawContext::ScreenRect>& /*out*/) {}

 private:
  uint64_t creationIndex_;
};

}  // namespace engine
