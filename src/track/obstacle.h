#pragma once
// One obstacle body. It leaves its group on its first frame, rides with the
// track while it is weightless or kinematic, starts to fall when something
// tagged "Obstacle", "Protection" or "Player" knocks it, and removes itself
// once it has left the play area.
#include "engine/behaviour.h"

namespace engine {
class Rigidbody2D;
}

class Obstacle : public engine::Behaviour {
 public:
  /// Gravity scale of a weightless obstacle once it has been knocked.
  static constexpr float kKnockedGravityScale = 0.6f;

  /// The object's own body, looked up when the object starts.
  engine::Rigidbody2D* rigid = nullptr;
  /// Floats with the track until a contact makes it fall.
  bool noGravity = false;

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  /// Makes the body dynamic; a knock (`hasCollision`) also gives a weightless
  /// obstacle its weight.
  void StartFall(bool hasCollision);

 protected:
  /// The shared part of every obstacle's frame. Returns false when the
  /// obstacle has just removed itself.
  bool UpdateObstacle();
  /// True for obstacles that only their own triggers release.
  virtual bool IgnoresKnocks() const { return false; }

 private:
  engine::Rigidbody2D* Body();
};

/// A plain obstacle: exactly the base behaviour.
class StaticObstacle : public Obstacle {};
