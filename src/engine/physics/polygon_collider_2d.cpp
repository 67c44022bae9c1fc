/*
 * Builds a Box2D fixture from a convex polygon's points. CreateFixture checks their count, moves
 * them into body space, reduces them with PolygonHull and hands the hull to a b2PolygonShape only
 * when at least three corners with a real area remain. SetPoints just stores the points and marks
 * the collider dirty.
 */
#include "engine/physics/polygon_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/box2d_convert.h"

namespace engine {

namespace {

// Positive when b lies left of the line from o to a, zero when the three are in line.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float Area(const std::vector<Vec2>& ccw) {
  float a = 0;
  for (size_t i = 0; i < ccw.size(); ++i) {
    Vec2 p = ccw[i], q = ccw[(i + 1) % ccw.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return 0.5f * a;
}

}  // namespace

static_assert(kPolygonWeldDistance == 0.5f * b2_linearSlop);

// The same points Box2D would keep, so a hull we accept never trips its asserts.
std::vector<Vec2> PolygonHull(std::vector<Vec2> pts) {
  const float weld = kPolygonWeldDistance;
  std::vector<Vec2> unique;
  for (Vec2 p : pts) {
    // Tested only against points already kept, so the first of a close group survives.
    bool close = std::any_of(unique.begin(), unique.end(),
                             [&](Vec2 q) { return (p - q).SqrLength() < weld * weld; });
    if (!close) unique.push_back(p);
  }
  // Both passes below walk the points in this order, so it must come before them.
  std::sort(unique.begin(), unique.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (unique.size() < 3) return unique;
  std::vector<Vec2> hull(2 * unique.size());
  size_t k = 0;
  for (size_t i = 0; i < unique.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
    hull[k++] = unique[i];
  }
  // Starting t at k + 1 keeps this upper pass from popping corners of the finished lower chain.
  for (size_t i = unique.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], unique[i - 1]) <= 0) --k;
    hull[k++] = unique[i - 1];
  }
  // The upper pass ends on the starting point again, so the duplicate is dropped; points in one
  // line leave two.
  hull.resize(k - 1);
  return hull;
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  MarkDirty();
}

b2Fixture* PolygonCollider2D::CreateFixture(b2Body* body, b2FixtureDef& def) {
  if (points_.size() < 3 || points_.size() > static_cast<size_t>(kMaxPoints)) {
    Log::Error("polygon collider on \"{}\": {} points, it takes 3 to {}", gameObject().name(),
               points_.size(), kMaxPoints);
    return nullptr;
  }
  std::vector<Vec2> mapped;
  for (Vec2 p : points_) mapped.push_back(ToBodySpace(p + offset()));
  std::vector<Vec2> hull = PolygonHull(mapped);
  // Written as a negated comparison so that a NaN area is refused too.
  if (hull.size() < 3 || !(Area(hull) > 1e-5f)) {
    Log::Error("polygon collider on \"{}\": its points enclose no area", gameObject().name());
    return nullptr;
  }
  std::vector<b2Vec2> vs;
  for (Vec2 p : hull) vs.push_back(physics_detail::ToB2(p));
  b2PolygonShape shape;
  shape.Set(vs.data(), static_cast<int32>(vs.size()));
  def.shape = &shape;
  return body->CreateFixture(&def);
}

}  // namespace engine
