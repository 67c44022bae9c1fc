/*
 * Keeps one Box2D fixture in step with a component, on either a rigid body found up the parent
 * chain or a static body of its own. Awake joins the world, and later changes set a dirty flag
 * that Rebuild acts on by replacing the fixture. Friction, bounciness and the trigger flag are
 * also written straight to an existing fixture. Disabling or destroying the component takes the
 * fixture and its own body away.
 */
#include "engine/physics/collider_2d.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

using physics_detail::ToB2;

// OnDestroy and Forget both clear world_, so this cleanup runs only if neither came first.
Collider2D::~Collider2D() {
  if (world_) {
    DestroyFixture();
    DestroyOwnBody();
    world_->Remove(this);
  }
}

void Collider2D::Awake() {
  world_ = PhysicsWorld::Of(engine());
  if (!world_) {
    Log::Error("collider on \"{}\" has no physics world to join", gameObject().name());
    return;
  }
  world_->Add(this);
}

void Collider2D::OnEnable() {
  componentEnabled_ = true;
  MarkDirty();
}

void Collider2D::OnDisable() {
  componentEnabled_ = false;
  dirty_ = false;
  DestroyFixture();
  DestroyOwnBody();
}

void Collider2D::OnDestroy() {
  if (!world_) return;
  DestroyFixture();
  DestroyOwnBody();
  world_->Remove(this);
  world_ = nullptr;
}

// Drops the pointers without destroying anything, so later cleanup touches neither the world nor
// its bodies.
void Collider2D::Forget() {
  world_ = nullptr;
  rigidbody_ = nullptr;
  fixture_ = nullptr;
  ownBody_ = nullptr;
}

void Collider2D::MarkDirty() {
  // Changes made while disabled need no mark, because OnEnable marks the shape and Rebuild reads
  // the current values.
  if (componentEnabled_ && world_) dirty_ = true;
}

void Collider2D::SetIsTrigger(bool trigger) {
  isTrigger_ = trigger;
  // Contacts already touching stay; they no longer push or report collisions.
  if (fixture_) fixture_->SetSensor(trigger);
}

void Collider2D::SetOffset(Vec2 offset) {
  offset_ = offset;
  MarkDirty();
}

void Collider2D::SetFriction(float friction) {
  friction_ = friction;
  if (fixture_) fixture_->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  if (fixture_) fixture_->SetRestitution(bounciness);
}

Rigidbody2D* Collider2D::FindRigidbody() const {
  // The search starts at the object itself, so its own body wins over a parent's.
  for (GameObject* o = &gameObject(); o; o = o->parent()) {
    if (auto* rb = o->GetComponent<Rigidbody2D>()) return rb;
  }
  return nullptr;
}

Vec2 Collider2D::ShapeScale() const {
  Vec2 s = transform().lossyScale();
  // Shape sizes must be positive, so a mirrored object uses the magnitude of its scale.
  return {std::fabs(s.x), std::fabs(s.y)};
}

Vec2 Collider2D::ToBodySpace(Vec2 localPoint) const {
  const Transform& bodyTransform = rigidbody_ ? rigidbody_->transform() : transform();
  Vec2 world = transform().TransformPoint(localPoint);
  // Undoes the body's position, then its rotation: with the body at (1, 0) turned 90 degrees,
  // world point (1, 2) becomes (0, 2) and then (2, 0). The body's scale stays in the result, as
  // Box2D bodies have none.
  return Rotate(world - bodyTransform.position(), -bodyTransform.rotation());
}

void Collider2D::Rebuild() {
  dirty_ = false;
  if (!world_ || !componentEnabled_) return;
  // Box2D forbids creating or destroying fixtures during a step, so the flag is set again for a
  // later attempt.
  if (world_->locked()) {
    dirty_ = true;
    return;
  }
  DestroyFixture();
  Rigidbody2D* rb = FindRigidbody();
  b2Body* body = nullptr;
  if (rb) {
    if (!rb->body()) {
      dirty_ = true;  // its body comes first
      return;
    }
    // A rigid body may have appeared since the last build, which makes the static body redundant.
    DestroyOwnBody();
    body = rb->body();
  } else {
    if (!ownBody_) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = ToB2(transform().position());
      def.angle = transform().rotation() * kDeg2Rad;
      ownBody_ = world_->world().CreateBody(&def);
      ownBodyVersion_ = transform().version();
    }
    body = ownBody_;
  }
  // Must be set before CreateFixture, which reads it through ToBodySpace.
  rigidbody_ = rb;
  b2FixtureDef def;
  def.density = 1.0f;  // only the shape's mass distribution counts; mass is explicit
  def.friction = friction_;
  def.restitution = bounciness_;
  def.isSensor = isTrigger_;
  // Lets code that receives a fixture get back to this component.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  fixture_ = CreateFixture(body, def);
  // Attaches even if CreateFixture returned null, so the body still knows this collider.
  if (rb) {
    rb->Attach(this);
    rb->ApplyMass();
  }
}

void Collider2D::DestroyFixture() {
  // An unusable shape leaves an attachment without a fixture, which still has to be undone.
  if (!fixture_) {
    if (rigidbody_) rigidbody_->Detach(this);
    rigidbody_ = nullptr;
    return;
  }
  if (world_ && world_->locked()) {
    Log::Error("collider on \"{}\" removed while the physics world steps", gameObject().name());
    return;
  }
  b2Fixture* doomed = fixture_;
  // Cleared before the destroy call, during which Box2D can report ended contacts.
  fixture_ = nullptr;
  doomed->GetBody()->DestroyFixture(doomed);
  if (rigidbody_) {
    rigidbody_->Detach(this);
    rigidbody_->ApplyMass();
  }
  rigidbody_ = nullptr;
}

void Collider2D::DestroyOwnBody() {
  if (!ownBody_) return;
  b2Body* doomed = ownBody_;
  ownBody_ = nullptr;
  if (world_) world_->DestroyBodyWhenSafe(doomed);
}

// The fixture is already gone, so the pointers are only dropped; the mark lets a later Rebuild
// find a new body.
void Collider2D::FixtureLost() {
  fixture_ = nullptr;
  rigidbody_ = nullptr;
  MarkDirty();
}

// Requires ownBody_ to exist. The version check leaves the static body untouched while the
// transform is unchanged.
void Collider2D::FollowTransform() {
  unsigned v = transform().version();
  if (v == ownBodyVersion_) return;
  ownBodyVersion_ = v;
  ownBody_->SetTransform(ToB2(transform().position()), transform().rotation() * kDeg2Rad);
}

}  // namespace engine
