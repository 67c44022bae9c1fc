#pragma once
// What a behaviour learns about a contact that began in the last physics step.
#include "engine/math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct Collision2D {
  /// The collider on the other side of the contact.
  Collider2D* collider = nullptr;
  /// The other side's rigid body; null for a collider without one.
  Rigidbody2D* rigidbody = nullptr;
  /// The other side's object: its tag is what game code tests.
  GameObject* gameObject = nullptr;
  /// This side's collider.
  Collider2D* ownCollider = nullptr;
  /// A world point where the two shapes touched.
  Vec2 contactPoint;
  /// Velocity of the other side relative to this one at the contact point,
  /// taken before the step resolved the contact.
  Vec2 relativeVelocity;
};

}  // namespace engine
