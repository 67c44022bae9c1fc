#pragma once
// A round collider: centre at the offset, radius scaled by the larger of the
// object's two scale factors.
#include "engine/physics/collider_2d.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  /// The radius as set, before any scale.
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  b2Fixture* CreateFixture(b2Body* body, b2FixtureDef& def) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
