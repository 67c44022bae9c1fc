/*
 * Builds a circle fixture whose centre is mapped into body space; a new radius takes effect when
 * the base class next rebuilds.
 */
#include "engine/physics/circle_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/box2d_convert.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  MarkDirty();
}

b2Fixture* CircleCollider2D::CreateFixture(b2Body* body, b2FixtureDef& def) {
  Vec2 s = ShapeScale();
  // Radius 0.5 under a scale of (2, 3) gives 1.5, since the shape stays round.
  float r = radius_ * std::max(s.x, s.y);
  // Written negated to catch NaN as well as negative values; a radius of zero passes.
  if (!(r >= 0) || !std::isfinite(r)) {
    Log::Error("circle collider on \"{}\": radius {} is unusable", gameObject().name(), r);
    return nullptr;
  }
  b2CircleShape shape;
  shape.m_radius = r;
  shape.m_p = physics_detail::ToB2(ToBodySpace(offset()));
  def.shape = &shape;
  return body->CreateFixture(&def);
}

}  // namespace engine
