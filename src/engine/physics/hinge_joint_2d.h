#pragma once
// Pins this object's Rigidbody2D to another body, or to a fixed world point,
// so that both share one point and turn freely about it.
//
// The joint is made before the next step once both bodies exist, and made
// again whenever the connected body or an anchor changes. If the connected
// body is destroyed, the joint goes with it and stays broken until
// SetConnectedBody is called again.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/physics/joint_owner.h"

class b2RevoluteJoint;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class HingeJoint2D : public Behaviour, public JointOwner {
 public:
  ~HingeJoint2D() override;

  /// The other body; null pins this body to the world point `connectedAnchor`.
  Rigidbody2D* connectedBody() const { return connected_.get(); }
  void SetConnectedBody(Rigidbody2D* body);

  /// The pivot in this object's local space.
  Vec2 anchor() const { return anchor_; }
  void SetAnchor(Vec2 local);
  /// The pivot in the connected body's local space, or in world space when
  /// there is no connected body. With auto-configuration on (the default) it
  /// is computed when the joint is made, from where `anchor` is at that moment.
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vec2 point);
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool on);
  /// Whether the two joined bodies still collide with each other.
  void SetEnableCollision(bool on);

  /// Angle limits in degrees, relative to the angle at which the joint was made.
  void SetLimits(bool use, float lowerDegrees = 0, float upperDegrees = 0);

  /// Null until made, or while broken.
  b2RevoluteJoint* joint() const { return joint_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void JointLost(b2Joint* joint) override;

 private:
  friend class PhysicsWorld;
  void Build();
  void DestroyJoint();
  void Forget();
  bool due() const { return dirty_ && isActiveAndEnabled() && !broken_; }

  PhysicsWorld* world_ = nullptr;
  b2RevoluteJoint* joint_ = nullptr;
  Ref<Rigidbody2D> connected_;
  bool wantsConnected_ = false;
  Vec2 anchor_;
  Vec2 connectedAnchor_;
  bool autoConfigure_ = true;
  bool collideConnected_ = false;
  bool useLimits_ = false;
  float lower_ = 0, upper_ = 0;
  bool dirty_ = true;
  bool broken_ = false;
};

}  // namespace engine
