#pragma once
// A live engine with the physics system and one empty scene, stepped through
// the engine's own frame loop.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/headless_loop.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene.h"

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    engine.AddSystem(&physics);
    engine.scenes.Register("Test", [](engine::Scene&) {});
    engine.scenes.LoadScene(0);
  }

  engine::Scene& scene() { return *engine.scenes.activeScene(); }

  /// A body with a circle collider at `pos`.
  engine::Rigidbody2D* Ball(const char* name, engine::Vec2 pos, engine::RigidbodyType2D type,
                            float radius = 0.5f, float gravityScale = 1.0f) {
    engine::GameObject* o = scene().CreateObject(name);
    o->transform().SetPosition(pos);
    auto* rb = o->AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(type);
    rb->SetGravityScale(gravityScale);
    o->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
    return rb;
  }

  /// Runs whole frames until `steps` fixed steps have been taken.
  void Steps(int steps) {
    int64_t target = stepsTaken() + steps;
    while (stepsTaken() < target) engine::RunHeadlessFrames(engine, 1);
  }
  int64_t stepsTaken() const {
    return static_cast<int64_t>(engine.time.time / engine::Time::kFixedDeltaTime + 1e-6);
  }

  // The world outlives the engine's scene, which is torn down first.
  engine::PhysicsWorld physics;
  engine::Engine engine;
};

/// Records the contact callbacks an object receives.
class ContactLog : public engine::Behaviour {
 public:
  std::vector<std::string> collisions;
  std::vector<std::string> triggers;
  engine::Vec2 lastRelativeVelocity;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};
