#pragma once
// The base of the shapes that give an object a presence in the physics world.
// A collider joins the Rigidbody2D on its object or on its nearest parent that
// has one; without any it gets a static body of its own that follows its
// transform. The Box2D fixture points back to this component, and the tag of
// this component's object is what the other side of a contact reads.
//
// The fixture is (re)built before the next step whenever the collider is
// enabled or a shape property changes; the object's scale is read then.
// Disabling the collider, or deactivating its object, removes the fixture at
// once. A trigger collider is a sensor: it reports trigger-enter, never
// collision-enter, and pushes nothing.
#include "engine/behaviour.h"
#include "engine/math.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Behaviour {
 public:
  static constexpr float kDefaultFriction = 0.4f;

  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  /// Shift of the shape in the object's local space.
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  float friction() const { return friction_; }
  void SetFriction(float friction);
  /// Restitution, 0 (no bounce) to 1.
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  /// The body this collider is part of; null for a collider with a static body
  /// of its own or none yet.
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
  /// Null while the collider is disabled or not built yet.
  b2Fixture* fixture() const { return fixture_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  /// Marks the shape for a rebuild before the next step.
  void MarkDirty();
  /// Maps a point in this object's local space to the local space of `body`,
  /// taking the object's scale and its place relative to the body.
  Vec2 ToBodySpace(Vec2 localPoint) const;
  /// Scale of the object along its axes, as used for shape sizes.
  Vec2 ShapeScale() const;
  /// Makes the fixture on `body` from `def` (shape still unset); null when the
  /// shape is unusable (the reason is logged).
  virtual b2Fixture* CreateFixture(b2Body* body, b2FixtureDef& def) = 0;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  bool dirty() const { return dirty_; }
  /// Builds the fixture if it is due; called by the world before a step.
  void Rebuild();
  void DestroyFixture();
  void DestroyOwnBody();
  void FixtureLost();      // Box2D destroyed it with its body
  void FollowTransform();  // for a collider with its own static body
  Rigidbody2D* FindRigidbody() const;
  void Forget();

  PhysicsWorld* world_ = nullptr;
  Rigidbody2D* rigidbody_ = nullptr;
  b2Fixture* fixture_ = nullptr;
  b2Body* ownBody_ = nullptr;
  unsigned ownBodyVersion_ = 0;
  Vec2 offset_;
  float friction_ = kDefaultFriction;
  float bounciness_ = 0;
  bool isTrigger_ = false;
  bool dirty_ = false;
  bool componentEnabled_ = false;  // between OnEnable and OnDisable
};

}  // namespace engine
