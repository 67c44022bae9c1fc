#pragma once
// A Box2D body that moves its object. The object's transform and the body stay
// in step: writing the transform teleports the body before the next step, and
// after each step the body's pose is written back to the transform.
//
// Every property can be set before or after the body exists; the last value
// set wins. Mass is explicit (1 kg unless set), never taken from shape
// density, and is set again after every change of body type.
#include <optional>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/physics/body_type.h"

class b2Body;

namespace engine {

class PhysicsWorld;
class Collider2D;

class Rigidbody2D : public Behaviour {
 public:
  static constexpr float kDefaultAngularDrag = 0.05f;

  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  /// Switches at run time; contacts of the body start afresh and the mass is
  /// applied again.
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return type_ == RigidbodyType2D::kKinematic; }
  bool isDynamic() const { return type_ == RigidbodyType2D::kDynamic; }

  float mass() const { return mass_; }
  /// Kilograms; the rotational inertia of the shapes is scaled to match.
  void SetMass(float kilograms);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  /// Linear damping: each step v <- v / (1 + dt * drag).
  float linearDrag() const { return linearDrag_; }
  void SetLinearDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool fixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool fixed);

  /// World units per second.
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  /// Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  /// A force in newtons acting through the centre of mass for the next step
  /// only (dynamic bodies).
  void AddForce(Vec2 force);
  /// A torque in newton-metres acting for the next step only (dynamic bodies).
  void AddTorque(float torque);

  /// Moves the body to `target` during the next step by giving it the velocity
  /// that gets it there; the velocity it had before is restored after that
  /// step. A kinematic body moved this way pushes what it meets. A move longer
  /// than one step may cover (2 units) continues over the next steps.
  void MovePosition(Vec2 target);
  /// The same for the angle, in degrees, turning the short way.
  void MoveRotation(float degrees);

  /// World position of the body (the transform's before the body exists).
  Vec2 position() const;
  /// World angle in degrees.
  float rotation() const;

  /// A body that is not simulated takes no part in steps or contacts.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);
  /// Wakes (true) or puts to sleep a body; a sleeping body ignores gravity.
  void SetAwake(bool awake);
  bool isAwake() const;

  b2Body* body() const { return body_; }
  const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;

  void CreateBody();
  void DestroyBody();
  void ApplyMass();
  void ApplyEnabled();
  void Attach(Collider2D* collider);
  void Detach(Collider2D* collider);
  // Called by the world around each step.
  void PushTransform(float dt);
  void PullTransform();
  void Forget();  // the world is going away

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider2D*> colliders_;
  RigidbodyType2D type_ = RigidbodyType2D::kDynamic;
  float mass_ = 1.0f;
  float gravityScale_ = 1.0f;
  float linearDrag_ = 0.0f;
  float angularDrag_ = kDefaultAngularDrag;
  bool fixedRotation_ = false;
  bool simulated_ = true;
  bool componentEnabled_ = false;  // between OnEnable and OnDisable
  // The pose last exchanged with the body, to skip unchanged read-backs.
  Vec2 lastPosition_;
  float lastAngle_ = 0;
  // Values given before the body exists.
  Vec2 pendingVelocity_;
  float pendingAngularVelocity_ = 0;
  Vec2 pendingForce_;
  float pendingTorque_ = 0;
  // MovePosition / MoveRotation for the next step.
  std::optional<Vec2> moveTarget_;
  std::optional<float> turnTarget_;
  // A move longer than Box2D allows in one step, still under way.
  std::optional<Vec2> carriedMove_;
  bool restoreVelocity_ = false;
  bool restoreAngular_ = false;
  Vec2 savedVelocity_;
  float savedAngularVelocity_ = 0;
  // The transform as last synchronised, to notice writes made by others.
  unsigned syncedVersion_ = 0;
  bool hasSyncedVersion_ = false;
};

}  // namespace engine
