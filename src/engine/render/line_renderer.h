#pragma once
// A polyline of constant width and colour in the world (the rocket's rope).
// Points are in world units, or in the object's local space when
// `useWorldSpace` is false.
#include <vector>

#include "engine/math.h"
#include "engine/render/world_graphic.h"

namespace engine {

class LineRenderer : public WorldGraphic {
 public:
  std::vector<Vec2> points;
  /// Width in world units.
  float width = 0.1f;
  bool useWorldSpace = true;

  void SetPositions(std::vector<Vec2> p) { points = std::move(p); }
  int positionCount() const { return static_cast<int>(points.size()); }
  void Draw(DrawContext& context) override;

 private:
  // Screen points and triangles, reused every frame.
  std::vector<Vec2> screen_;
  std::vector<Vec2> triangles_;
};

}  // namespace engine
