/*
 * Builds a box fixture from the scaled size, placed and turned relative to the body that carries
 * it. Setting the size only marks the shape, and the base class calls CreateFixture when it
 * rebuilds.
 */
#include "engine/physics/box_collider_2d.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  MarkDirty();
}

b2Fixture* BoxCollider2D::CreateFixture(b2Body* body, b2FixtureDef& def) {
  Vec2 s = ShapeScale();
  float hx = 0.5f * size_.x * s.x;
  float hy = 0.5f * size_.y * s.y;
  // Box2D asserts on shapes without area.
  if (!(hx >= b2_linearSlop) || !(hy >= b2_linearSlop) || !std::isfinite(hx * hy)) {
    Log::Error("box collider on \"{}\": size {} x {} is too small", gameObject().name(), 2 * hx,
               2 * hy);
    return nullptr;
  }
  // Without a rigid body the collider's own transform is the reference, so the angle is 0. With
  // the object at 30 degrees and the body at 10, the box is turned by 20.
  const Transform& bodyTransform =
      attachedRigidbody() ? attachedRigidbody()->transform() : transform();
  float angle = (transform().rotation() - bodyTransform.rotation()) * kDeg2Rad;
  b2PolygonShape shape;
  shape.SetAsBox(hx, hy, physics_detail::ToB2(ToBodySpace(offset())), angle);
  def.shape = &shape;
  return body->CreateFixture(&def);
}

}  // namespace engine
