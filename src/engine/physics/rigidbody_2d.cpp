/*
 * Ties an object's transform to a Box2D body. Settings live in fields, so they can be set before a
 * body exists and are handed over when CreateBody makes one. The world calls PushTransform before
 * each step and PullTransform after it; the transform's version number tells a write by someone
 * else, which the body follows, from the ones made here. MovePosition and MoveRotation only store
 * a target, which PushTransform turns into a velocity for the step and PullTransform then takes
 * back. Angles are in degrees here and in radians inside Box2D.
 */
#include "engine/physics/rigidbody_2d.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/scene.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::ToB2;
using physics_detail::WrapDegrees;

namespace {

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::kKinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::kStatic:
      return b2_staticBody;
    case RigidbodyType2D::kDynamic:
      break;
  }
  return b2_dynamicBody;
}

// Inertia for a body with no shapes: a disc of this radius.
constexpr float kShapelessRadius = 0.1f;

}  // namespace

Rigidbody2D::~Rigidbody2D() {
  // Normally OnDestroy has run; this covers a component freed without it.
  if (world_) {
    DestroyBody();
    world_->Remove(this);
  }
}

void Rigidbody2D::Awake() {
  world_ = PhysicsWorld::Of(engine());
  if (!world_) {
    Log::Error("rigid body on \"{}\" has no physics world to join", gameObject().name());
    return;
  }
  world_->Add(this);
  CreateBody();
}

void Rigidbody2D::OnEnable() {
  componentEnabled_ = true;
  ApplyEnabled();
}

void Rigidbody2D::OnDisable() {
  componentEnabled_ = false;
  ApplyEnabled();
}

void Rigidbody2D::OnDestroy() {
  if (!world_) return;
  DestroyBody();
  world_->Remove(this);
  world_ = nullptr;
}

void Rigidbody2D::Forget() {
  body_ = nullptr;
  world_ = nullptr;
  colliders_.clear();
}

void Rigidbody2D::CreateBody() {
  if (!world_ || body_) return;
  if (world_->locked()) return;  // the world builds it before the next step
  b2BodyDef def;
  def.type = ToB2(type_);
  def.position = ToB2(transform().position());
  def.angle = transform().rotation() * kDeg2Rad;
  def.gravityScale = gravityScale_;
  def.linearDamping = linearDrag_;
  def.angularDamping = angularDrag_;
  def.fixedRotation = fixedRotation_;
  def.linearVelocity = ToB2(pendingVelocity_);
  def.angularVelocity = pendingAngularVelocity_ * kDeg2Rad;
  def.enabled = componentEnabled_ && simulated_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world_->world().CreateBody(&def);
  // The body starts at the transform's pose; recording pose and version keeps the first
  // PushTransform from taking it for an outside write.
  lastPosition_ = FromB2(def.position);
  lastAngle_ = def.angle;
  syncedVersion_ = transform().version();
  hasSyncedVersion_ = true;
  ApplyMass();
  // body_ is set by now, so these calls reach Box2D instead of adding to the pending sums. The
  // sums are cleared afterwards, or a later body would receive the same push again.
  if (pendingForce_.x != 0 || pendingForce_.y != 0) AddForce(pendingForce_);
  if (pendingTorque_ != 0) AddTorque(pendingTorque_);
  pendingForce_ = {};
  pendingTorque_ = 0;
}

void Rigidbody2D::DestroyBody() {
  if (!body_) return;
  // Box2D takes the fixtures with the body; their colliders hear of it through
  // the world's destruction listener and wait to join another body.
  b2Body* doomed = body_;
  // Cleared first, so code that runs while Box2D destroys the body finds none here.
  body_ = nullptr;
  if (world_) world_->DestroyBodyWhenSafe(doomed);
}

// Gives a dynamic body exactly mass_, whatever its shapes' densities say, and scales the inertia
// to match. If the shapes weigh 4 with inertia 2 and mass_ is 1, the ratio is 0.25 and the inertia
// becomes 0.5. With no shapes the inertia is that of a small disc: mass 2 gives 0.5 * 2 * 0.1 *
// 0.1 = 0.01.
void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  if (md.mass > 0) {
    float ratio = mass_ / md.mass;
    md.I *= ratio;
    md.mass = mass_;
  } else {
    md.mass = mass_;
    md.center.SetZero();
    md.I = 0.5f * mass_ * kShapelessRadius * kShapelessRadius;
  }
  body_->SetMassData(&md);
}

void Rigidbody2D::ApplyEnabled() {
  if (!body_) return;
  bool on = componentEnabled_ && simulated_;
  if (body_->IsEnabled() == on) return;
  if (world_ && world_->locked()) return;
  body_->SetEnabled(on);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type_ == type) return;
  type_ = type;
  if (!body_) return;
  body_->SetType(ToB2(type));
  // SetType recomputes mass from shape density; ours is explicit.
  ApplyMass();
  body_->SetAwake(true);
}

void Rigidbody2D::SetMass(float kilograms) {
  // Negated so that NaN is refused too; the old mass stays in force.
  if (!(kilograms > 0)) {
    Log::Error("rigid body on \"{}\": mass {} ignored, it must be positive", gameObject().name(),
               kilograms);
    return;
  }
  mass_ = kilograms;
  ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    body_->SetAwake(true);
  }
}

void Rigidbody2D::SetLinearDrag(float drag) {
  linearDrag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (body_) {
    body_->SetFixedRotation(fixed);
    // Box2D works out the mass from the shapes again when this flag changes, so mass_ must be put
    // back.
    ApplyMass();
  }
}

Vec2 Rigidbody2D::velocity() const {
  return body_ ? FromB2(body_->GetLinearVelocity()) : pendingVelocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (!body_) {
    pendingVelocity_ = v;
    return;
  }
  body_->SetLinearVelocity(ToB2(v));
  if (v.x != 0 || v.y != 0) body_->SetAwake(true);
  // A velocity set by hand replaces what a move would restore.
  if (restoreVelocity_) savedVelocity_ = v;
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!body_) {
    pendingAngularVelocity_ = degreesPerSecond;
    return;
  }
  body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
  if (degreesPerSecond != 0) body_->SetAwake(true);
  if (restoreAngular_) savedAngularVelocity_ = degreesPerSecond;
}

// Without a body, forces add up until CreateBody applies them, unlike a velocity, where the last
// one set wins.
void Rigidbody2D::AddForce(Vec2 force) {
  if (!body_) {
    pendingForce_ += force;
    return;
  }
  body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddTorque(float torque) {
  if (!body_) {
    pendingTorque_ += torque;
    return;
  }
  body_->ApplyTorque(torque, true);
}

// Takes effect at the next PushTransform; of several calls before it, the last one wins.
void Rigidbody2D::MovePosition(Vec2 target) {
  moveTarget_ = target;
}

void Rigidbody2D::MoveRotation(float degrees) {
  turnTarget_ = degrees;
}

// With a body this is the body's own pose, which a write to the transform reaches only at the next
// step.
Vec2 Rigidbody2D::position() const {
  return body_ ? FromB2(body_->GetPosition()) : transform().position();
}

float Rigidbody2D::rotation() const {
  return body_ ? body_->GetAngle() * kRad2Deg : transform().rotation();
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  ApplyEnabled();
}

void Rigidbody2D::SetAwake(bool awake) {
  if (body_) body_->SetAwake(awake);
}

bool Rigidbody2D::isAwake() const {
  return body_ && body_->IsAwake();
}

void Rigidbody2D::Attach(Collider2D* collider) {
  if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end()) {
    colliders_.push_back(collider);
  }
}

void Rigidbody2D::Detach(Collider2D* collider) {
  std::erase(colliders_, collider);
}

// Follows outside writes first, so that a move or turn is measured from the new pose.
void Rigidbody2D::PushTransform(float dt) {
  if (!body_) return;
  unsigned version = transform().version();
  if (!hasSyncedVersion_ || version != syncedVersion_) {
    // Someone wrote the transform: the body follows at once.
    Vec2 p = transform().position();
    float a = transform().rotation() * kDeg2Rad;
    body_->SetTransform(ToB2(p), a);
    body_->SetAwake(true);
    lastPosition_ = p;
    lastAngle_ = a;
    syncedVersion_ = version;
    hasSyncedVersion_ = true;
  }
  // Velocity can't carry a disabled or static body to a target, so the request is dropped rather
  // than left to fire later.
  if (!body_->IsEnabled() || body_->GetType() == b2_staticBody) {
    moveTarget_.reset();
    turnTarget_.reset();
    return;
  }
  // Box2D damps a dynamic body's velocity (v / (1 + dt * drag)) before it
  // moves it: ask for that much more so a move or turn lands on its target.
  bool dynamic = body_->GetType() == b2_dynamicBody;
  if (moveTarget_) {
    // Saved only if no earlier move is still waiting to be undone, or that move's own velocity
    // would be taken for the one to restore.
    if (!restoreVelocity_) savedVelocity_ = FromB2(body_->GetLinearVelocity());
    Vec2 delta = *moveTarget_ - FromB2(body_->GetPosition());
    // A move of 1 in a step of 0.02 with drag 5 asks for 50 * 1.1 = 55; damping divides that by
    // 1.1, and the step covers 50 * 0.02 = 1.
    Vec2 v = delta / dt * (dynamic ? 1 + dt * body_->GetLinearDamping() : 1.0f);
    body_->SetLinearVelocity(ToB2(v));
    body_->SetAwake(true);
    restoreVelocity_ = true;
    // Box2D moves a body at most b2_maxTranslation per step; a longer move
    // goes on over the following steps until it arrives.
    carriedMove_.reset();
    // With a limit of 2, for example, a move of 5 takes three steps of 2, 2 and 1.
    if (delta.Length() > b2_maxTranslation) carriedMove_ = moveTarget_;
    moveTarget_.reset();
  }
  if (turnTarget_) {
    if (!restoreAngular_) savedAngularVelocity_ = body_->GetAngularVelocity() * kRad2Deg;
    float delta = WrapDegrees(*turnTarget_ - body_->GetAngle() * kRad2Deg);
    float scale = dynamic ? 1 + dt * body_->GetAngularDamping() : 1.0f;
    body_->SetAngularVelocity(delta * kDeg2Rad / dt * scale);
    body_->SetAwake(true);
    restoreAngular_ = true;
    turnTarget_.reset();
  }
}

void Rigidbody2D::PullTransform() {
  if (!body_) return;
  // The move's velocity was meant for one step only; the one from before it comes back, so the
  // body doesn't coast on past its target.
  if (restoreVelocity_) {
    body_->SetLinearVelocity(ToB2(savedVelocity_));
    restoreVelocity_ = false;
  }
  if (restoreAngular_) {
    body_->SetAngularVelocity(savedAngularVelocity_ * kDeg2Rad);
    restoreAngular_ = false;
  }
  Vec2 p = FromB2(body_->GetPosition());
  float a = body_->GetAngle();
  if (carriedMove_) {
    // A new move asked for since takes over; otherwise keep going.
    if (!moveTarget_ && Distance(p, *carriedMove_) > 1e-4f) moveTarget_ = carriedMove_;
    carriedMove_.reset();
  }
  if (p == lastPosition_ && a == lastAngle_) return;
  transform().SetPosition(p);
  transform().SetRotation(a * kRad2Deg);
  lastPosition_ = p;
  lastAngle_ = a;
  // Read after our own writes, or the next PushTransform would take them for someone else's and
  // reposition and wake the body.
  syncedVersion_ = transform().version();
}

}  // namespace engine
