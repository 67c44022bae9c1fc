#pragma once
// Draws a piece of an obstacle group as the exact shape its collider has (box,
// circle or convex polygon) in the piece's colour, so what the player sees is
// what the shield hits.
//
// Everything that can hurt the rocket shares one look, readable on every tile
// colour: a pale halo and a thick dark outline around a shaded face with a
// highlight on top (and a pivot mark on what spins). Scenery is flat and
// faint, with no outline, so it never reads as a danger.
#include <vector>

#include "engine/color.h"
#include "engine/math.h"
#include "engine/render/world_graphic.h"

namespace scenes {

/// A convex polygon with every edge moved `inset` inward (outward when
/// negative), corners where the moved edges meet. Shrunk past its middle it
/// becomes a small copy round its centre.
std::vector<engine::Vec2> InsetPolygon(const std::vector<engine::Vec2>& points, float inset);

class ShapeRenderer : public engine::WorldGraphic {
 public:
  enum class Shape { kBox, kCircle, kPolygon };
  enum class Look { kHazard, kScenery };

  Shape shape = Shape::kBox;
  /// Box: full width and height. Circle: `radius`. Polygon: `points` (local).
  engine::Vec2 size{1, 1};
  float radius = 0.5f;
  std::vector<engine::Vec2> points;
  Look look = Look::kHazard;
  /// Width of the dark outline, in world units.
  float rim = 0.07f;
  /// A hazard that turns about its centre shows the pivot it turns on.
  bool pivot = false;

  void Draw(engine::DrawContext& context) override;

 private:
  /// The outline in local units, counter-clockwise, shrunk by `inset`.
  std::vector<engine::Vec2> Outline(float inset) const;
  /// Halo, outline, shade, face, highlight and pivot outlines in local units.
  /// A piece keeps its shape, so they are made on the first draw and kept.
  void BuildOutlines();

  std::vector<engine::Vec2> haloOutline_;
  std::vector<engine::Vec2> rimOutline_;
  std::vector<engine::Vec2> shadeOutline_;
  std::vector<engine::Vec2> faceOutline_;
  std::vector<engine::Vec2> shineOutline_;
  std::vector<engine::Vec2> pivotOutline_;
  std::vector<engine::Vec2> triangles_;  // screen points, reused every draw
};

}  // namespace scenes
