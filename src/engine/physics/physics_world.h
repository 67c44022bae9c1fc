#pragma once
// The 2D physics system: one Box2D world stepped at the engine's fixed step.
// Each FixedStep: pending fixtures and joints are built, moved transforms are
// pushed into their bodies, the world steps (8 velocity, 3 position
// iterations), poses are read back into the transforms, and the contacts that
// began during the step are delivered to the behaviours of both objects.
//
// @warning Nothing may change the Box2D world while it steps. Our components
// never do: contacts are only recorded inside Box2D's callbacks and delivered
// after the step, where hooks may freely create, destroy, move or retype
// bodies.
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/physics/collision_2d.h"

class b2World;
class b2Body;

namespace engine {

class Rigidbody2D;
class Collider2D;
class HingeJoint2D;
class Rope;

class PhysicsWorld final : public EngineSystem {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  explicit PhysicsWorld(Vec2 gravity = {0.0f, -9.81f});
  /// Detaches every component still registered, so a scene torn down later
  /// finds no world to touch. Remove this system from its engine first.
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The physics system added to `engine`, or null.
  static PhysicsWorld* Of(Engine& engine);

  void FixedStep(Engine& engine, float dt) override;
  void OnSceneUnloading(Engine& engine, Scene& scene) override;

  Vec2 gravity() const;
  void SetGravity(Vec2 gravity);

  /// True while Box2D is inside its step.
  bool locked() const;
  int bodyCount() const;
  int contactsDeliveredLastStep() const { return contactsDelivered_; }

  /// The Box2D world itself, for benchmarks and diagnostics.
  b2World& world() { return *world_; }
  /// A static body at the origin: the other side of joints pinned to a world point.
  b2Body* groundBody() const { return ground_; }

  // Registration, used by the components of this layer.
  void Add(Rigidbody2D* body);
  void Remove(Rigidbody2D* body);
  void Add(Collider2D* collider);
  void Remove(Collider2D* collider);
  void Add(HingeJoint2D* joint);
  void Remove(HingeJoint2D* joint);
  void Add(Rope* rope);
  void Remove(Rope* rope);
  /// Destroys `body` now, or after the step if the world is locked.
  void DestroyBodyWhenSafe(b2Body* body);

 private:
  class ContactRecorder;
  class DestructionWatcher;
  struct PendingContact;

  void BuildPending();
  void PushTransforms(float dt);
  void PullTransforms();
  void DeliverContacts();
  void FlushDeferredDestroys();
  void DetachAll();

  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactRecorder> recorder_;
  std::unique_ptr<DestructionWatcher> watcher_;
  b2Body* ground_ = nullptr;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<HingeJoint2D*> joints_;
  std::vector<Rope*> ropes_;
  std::vector<b2Body*> deferredDestroys_;
  // Swapped with the recorder's buffer at each delivery (see DeliverContacts).
  std::vector<PendingContact> spareContacts_;
  int contactsDelivered_ = 0;
};

}  // namespace engine
