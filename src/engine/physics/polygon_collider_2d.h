#pragma once
// A convex polygon collider: its points in the object's local space (plus the
// offset). Box2D takes the convex hull of 3 to 8 points; other counts, or
// points that enclose no area, build no fixture and are logged.
#include <vector>

#include "engine/physics/collider_2d.h"

namespace engine {

/// The corners Box2D keeps of these points, counter-clockwise: points closer
/// together than kPolygonWeldDistance are merged, and points inside the hull
/// or on one of its edges are dropped.
std::vector<Vec2> PolygonHull(std::vector<Vec2> points);

/// Box2D merges polygon points closer together than this (half its linear slop).
inline constexpr float kPolygonWeldDistance = 0.0025f;

class PolygonCollider2D : public Collider2D {
 public:
  static constexpr int kMaxPoints = 8;

  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

 protected:
  b2Fixture* CreateFixture(b2Body* body, b2FixtureDef& def) override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}};
};

}  // namespace engine
