#pragma once
// The base of everything attached to a scene object: game behaviours,
// renderers, colliders, widgets. The engine calls the virtual hooks below in a
// fixed order (see docs/architecture.md, "One frame").
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/connection.h"
#include "engine/routine.h"

namespace engine {

class GameObject;
class Transform;
class Engine;
class Scene;
struct Time;
class Collider2D;
struct Collision2D;

class Behaviour {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;
  virtual ~Behaviour() = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;
  const Time& time() const;

  /// The behaviour's own switch. Turning it on or off calls OnEnable or
  /// OnDisable when its object is active; its routines keep running.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, awake and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// Starts `routine` as owned by this behaviour and runs it up to its first
  /// wait before returning. Routines end when the object is deactivated or
  /// destroyed, or on StopAllRoutines.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

  /// Keeps `connection` until this behaviour is destroyed: a subscription
  /// made on its behalf, such as a scene builder wiring a button to it.
  void KeepConnection(Connection connection) { keptConnections_.push_back(std::move(connection)); }

  // Hooks, in the order the engine calls them over an object's life. The
  // scene calls FixedUpdate, Update and LateUpdate only on behaviours whose
  // class has its own: the base's empty hook, called once, tells the scene
  // to leave this behaviour out of that walk. So an override never calls the
  // base's FixedUpdate, Update or LateUpdate.
  /// Once, when the object is first active in the hierarchy after creation.
  virtual void Awake() {}
  virtual void OnEnable() {}
  /// Once, before the first Update after the behaviour was first enabled.
  virtual void Start() {}
  virtual void FixedUpdate() { emptyHooks_ |= kEmptyFixedUpdate; }
  virtual void Update() { emptyHooks_ |= kEmptyUpdate; }
  virtual void LateUpdate() { emptyHooks_ |= kEmptyLateUpdate; }
  virtual void OnDisable() {}
  /// Once, at the end of the frame in which the object was destroyed.
  virtual void OnDestroy() {}
  /// Delivered after the physics step in which the contact began.
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  /// Delivered after the physics step in which a trigger was entered; `other`
  /// is the collider that entered this object's trigger, or the trigger this
  /// object's collider entered.
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  /// The application lost (true) or regained (false) the foreground.
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  friend class GameObject;
  friend class Scene;
  /// The per-frame hooks the scene walks, each with its own list.
  enum Hook { kFixedUpdateHook, kUpdateHook, kLateUpdateHook, kHookCount };
  enum : uint8_t { kEmptyFixedUpdate = 1, kEmptyUpdate = 2, kEmptyLateUpdate = 4 };
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  size_t liveIndex_ = 0;
  /// Base hooks found empty for this behaviour's class (kEmpty* bits).
  uint8_t emptyHooks_ = 0;
  /// Hook lists in which this behaviour is parked (bit 1 << Hook): found
  /// disabled or on an inactive object, the walks pass it by until it is
  /// enabled again or its object becomes active.
  uint8_t parkedHooks_ = 0;
  size_t hookIndex_[kHookCount] = {};
  /// Ended as the behaviour is destroyed, right after its OnDestroy.
  std::vector<Connection> keptConnections_;
};

}  // namespace engine
