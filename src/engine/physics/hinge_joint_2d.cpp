/*
 * Keeps a Box2D revolute joint in line with the settings held here. Setters that shape the joint
 * drop it and set dirty_; the world checks due() before each step and calls Build, which makes the
 * joint anew from the fields and clears dirty_. Limits alone are written straight to a live joint.
 * world_ is null before Awake and after OnDestroy or Forget, and then Build and DestroyJoint do
 * nothing.
 */
#include "engine/physics/hinge_joint_2d.h"

#include "engine/log.h"
#include "engine/physics/box2d_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::ToB2;

HingeJoint2D::~HingeJoint2D() {
  if (world_) {
    DestroyJoint();
    world_->Remove(this);
  }
}

void HingeJoint2D::Awake() {
  world_ = PhysicsWorld::Of(engine());
  if (!world_) {
    Log::Error("hinge joint on \"{}\" has no physics world to join", gameObject().name());
    return;
  }
  world_->Add(this);
}

void HingeJoint2D::OnEnable() {
  dirty_ = true;
}

void HingeJoint2D::OnDisable() {
  DestroyJoint();
}

void HingeJoint2D::OnDestroy() {
  if (!world_) return;
  DestroyJoint();
  world_->Remove(this);
  world_ = nullptr;
}

// Drops the pointers without destroying the joint, which goes with the Box2D world.
void HingeJoint2D::Forget() {
  world_ = nullptr;
  joint_ = nullptr;
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
  connected_.Reset(body);
  // A null body asks for a pin to the world, while a reference that has since gone null means a
  // lost body; this flag tells Build which it is.
  wantsConnected_ = body != nullptr;
  broken_ = false;
  DestroyJoint();
  dirty_ = true;
}

void HingeJoint2D::SetAnchor(Vec2 local) {
  anchor_ = local;
  DestroyJoint();
  dirty_ = true;
}

void HingeJoint2D::SetConnectedAnchor(Vec2 point) {
  connectedAnchor_ = point;
  autoConfigure_ = false;
  DestroyJoint();
  dirty_ = true;
}

void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool on) {
  autoConfigure_ = on;
  DestroyJoint();
  dirty_ = true;
}

void HingeJoint2D::SetEnableCollision(bool on) {
  collideConnected_ = on;
  DestroyJoint();
  dirty_ = true;
}

void HingeJoint2D::SetLimits(bool use, float lowerDegrees, float upperDegrees) {
  useLimits_ = use;
  lower_ = lowerDegrees;
  upper_ = upperDegrees;
  if (joint_) {
    joint_->EnableLimit(use);
    joint_->SetLimits(lower_ * kDeg2Rad, upper_ * kDeg2Rad);
  }
}

// The early returns leave dirty_ set, so the world tries again before the next step unless broken_
// was set.
void HingeJoint2D::Build() {
  if (!world_ || joint_ || world_->locked()) return;
  auto* own = gameObject().GetComponent<Rigidbody2D>();
  if (!own || !own->body()) return;  // waits for its body
  b2Body* other = nullptr;
  Rigidbody2D* connected = connected_.get();
  if (wantsConnected_) {
    if (!connected) {
      broken_ = true;  // the connected body is gone
      return;
    }
    other = connected->body();
    if (!other) return;
  } else {
    other = world_->groundBody();
  }
  // The anchor scaled like the object's shapes, in the body's frame.
  Vec2 worldAnchor = transform().TransformPoint(anchor_);
  b2Vec2 localA = own->body()->GetLocalPoint(ToB2(worldAnchor));
  b2Vec2 localB;
  if (autoConfigure_) {
    localB = other->GetLocalPoint(ToB2(worldAnchor));
    connectedAnchor_ = connected ? FromB2(localB) : worldAnchor;
  } else {
    localB = connected ? ToB2(connectedAnchor_) : other->GetLocalPoint(ToB2(connectedAnchor_));
  }
  b2RevoluteJointDef def;
  def.bodyA = own->body();
  def.bodyB = other;
  def.localAnchorA = localA;
  def.localAnchorB = localB;
  // Makes the present pose the zero of the limits: with bodies at 30 and 75 degrees the reference
  // is 45, so limits of -10 and 10 allow a difference of 35 to 55. A rebuild takes a new zero.
  def.referenceAngle = other->GetAngle() - own->body()->GetAngle();
  def.collideConnected = collideConnected_;
  def.enableLimit = useLimits_;
  def.lowerAngle = lower_ * kDeg2Rad;
  def.upperAngle = upper_ * kDeg2Rad;
  // Stored as a JointOwner pointer because the destruction watcher casts it back to that type;
  // with two base classes the addresses may differ.
  def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<JointOwner*>(this));
  joint_ = static_cast<b2RevoluteJoint*>(world_->world().CreateJoint(&def));
  own->body()->SetAwake(true);
  dirty_ = false;
}

void HingeJoint2D::DestroyJoint() {
  if (!joint_ || !world_) return;
  if (world_->locked()) {
    Log::Error("hinge joint on \"{}\" removed while the physics world steps", gameObject().name());
    return;
  }
  world_->world().DestroyJoint(joint_);
  joint_ = nullptr;
}

void HingeJoint2D::JointLost(b2Joint* joint) {
  if (joint != joint_) return;
  joint_ = nullptr;
  // Our own body going away is rebuilt when it returns; the connected body
  // going away breaks the joint.
  dirty_ = true;
}

}  // namespace engine
