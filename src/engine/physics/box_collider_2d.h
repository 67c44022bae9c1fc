#pragma once
// A rectangular collider centred on the offset, turned with its object.
#include "engine/physics/collider_2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  /// Full width and height as set, before any scale.
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);

 protected:
  b2Fixture* CreateFixture(b2Body* body, b2FixtureDef& def) override;

 private:
  Vec2 size_{1.0f, 1.0f};
};

}  // namespace engine
