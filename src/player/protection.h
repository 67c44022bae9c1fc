#pragma once
// The shield: a round body the player drags. It rises into place when a run
// starts, stops dead when it meets an obstacle and collects rubies.
#include <functional>

#include "engine/behaviour.h"
#include "engine/routine.h"

namespace engine {
class GameObject;
class Rigidbody2D;
class CircleCollider2D;
class Collider2D;
}  // namespace engine

class Protection : public engine::Behaviour {
 public:
  /// Rise speed in world units per second.
  static constexpr float kRiseSpeed = 2.0f;
  /// Delay before the rope is drawn after a start, in game seconds.
  static constexpr float kShowRopeDelay = 1.0f;

  /// The shield's own body and collider, looked up at creation.
  engine::Rigidbody2D* rb = nullptr;
  engine::CircleCollider2D* collider = nullptr;
  /// Shown when a run starts.
  engine::GameObject* player = nullptr;
  engine::GameObject* fireRocket = nullptr;
  /// The rope object; drawn from one second after the start.
  engine::GameObject* rope = nullptr;
  /// True while the shield rises into place after a start.
  bool startRocket = false;
  /// The device's short vibration, wired by the scene to the platform's
  /// vibrator; left empty where the device has none.
  std::function<void()> vibrate;

  /// Begins the rise of a new run.
  void StartRocket();
  /// Zeroes the body's linear and angular velocity.
  void RemoveVelocity();
  /// Waits one second of game time, then shows the rope.
  engine::Routine ShowRope();

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};
