#pragma once
// Draws an obstacle piece as the exact shape its collider has (box, circle or
// convex polygon) in the piece's colour: a darker rim, the face, and a soft
// highlight toward the top, so what the player sees is what the shield hits.
#include <vector>

#include "engine/color.h"
#include "engine/math.h"
#include "engine/render/world_graphic.h"

namespace scenes {

class ShapeRenderer : public engine::WorldGraphic {
 public:
  enum class Shape { kBox, kCircle, kPolygon };

  Shape shape = Shape::kBox;
  /// Box: full width and height. Circle: `radius`. Polygon: `points` (local).
  engine::Vec2 size{1, 1};
  float radius = 0.5f;
  std::vector<engine::Vec2> points;
  /// Width of the darker rim, in world units.
  float rim = 0.07f;

  void Draw(engine::DrawContext& context) override;

 private:
  /// The outline in local units, counter-clockwise, shrunk by `inset`.
  std::vector<engine::Vec2> Outline(float inset) const;
  /// Rim, face and highlight outlines in local units. A piece keeps its shape,
  /// so they are made on the first draw and kept.
  void BuildOutlines();

  std::vector<engine::Vec2> rimOutline_;
  std::vector<engine::Vec2> faceOutline_;
  std::vector<engine::Vec2> shineOutline_;
  std::vector<engine::Vec2> triangles_;  // screen points, reused every draw
};

}  // namespace scenes
