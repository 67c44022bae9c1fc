/*
 * Gives each test a fresh engine whose scene is loaded in the constructor, which also fills region
 * and hands it to the controller. The game state begins at START, so riding starts only after
 * Play(). Tests place obstacles and strikers, adjust their fields, and then call Frames to let the
 * components and the physics act. The game state is static and shared between tests, so it is set
 * back on both construction and destruction.
 */
#pragma once
// The game scene in small: an engine with physics and a manual wall clock, the
// game controller and the obstacle region at (0, -9.6).
#include <gtest/gtest.h>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/headless_loop.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene.h"
#include "game/main_controller.h"

class TrackTest : public ::testing::Test {
 protected:
  TrackTest() {
    engine::EngineOptions options;
    // The engine gets the address of the fixture's clock, so a test that advances wall changes the
    // time the engine's components read.
    options.wallClock = &wall;
    engine_ = std::make_unique<engine::Engine>(options);
    engine().AddSystem(&physics);
    engine().scenes.Register("Main", [this](engine::Scene& s) {
      auto* controller = s.CreateObject("MainController")->AddComponent<MainController>();
      region = s.CreateObject("ObstacleRegion");
      region->transform().SetPosition({0, -9.6f});
      controller->spawnRegion = &region->transform();
    });
    // Loading runs the builder registered above, and region is null until it has.
    engine().scenes.LoadScene(0);
    MainController::SetState(MainController::GameState::START);
  }
  ~TrackTest() override {
    // The engine goes first, so no component is left to see the state change that follows.
    engine_.reset();
    MainController::SetState(MainController::GameState::START);
  }

  engine::Engine& engine() { return *engine_; }
  engine::Scene& scene() { return *engine().scenes.activeScene(); }
  void Frames(int n) { engine::RunHeadlessFrames(engine(), n); }
  void Play() { MainController::SetState(MainController::GameState::PLAYING); }

  /// An obstacle body of kind T at world `pos`, built the way templates build them.
  template <typename T>
  T* MakeObstacle(const char* name, engine::Vec2 pos, engine::RigidbodyType2D type, bool noGravity,
                  const char* tag = "Obstacle") {
    // The obstacle is made at the top of the scene, at a world position, and no frame has run when
    // this returns. Tests can therefore still set fields before its first update.
    engine::GameObject* made = scene().Instantiate([&](engine::Scene& s, engine::GameObject*) {
      engine::GameObject* o = s.CreateObject(name);
      o->SetTag(tag);
      o->transform().SetPosition(pos);
      auto* rb = o->AddComponent<engine::Rigidbody2D>();
      rb->SetBodyType(type);
      // The body's gravity scale and the component's noGravity flag are set from the same argument
      // so that they agree.
      rb->SetGravityScale(noGravity ? 0.0f : 1.0f);
      o->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
      o->AddComponent<T>()->noGravity = noGravity;
      return o;
    });
    return made->GetComponent<T>();
  }

  /// A dynamic weightless ball with `tag` moving at `velocity`.
  engine::Rigidbody2D* Striker(const char* tag, engine::Vec2 pos, engine::Vec2 velocity) {
    engine::GameObject* o = scene().CreateObject(std::string("striker ") + tag);
    o->SetTag(tag);
    o->transform().SetPosition(pos);
    auto* rb = o->AddComponent<engine::Rigidbody2D>();
    // Without gravity the ball keeps its height and reaches a target placed straight ahead of it.
    rb->SetGravityScale(0);
    rb->SetVelocity(velocity);
    o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    return rb;
  }

  // Declared before engine_ and so destroyed after it, because the engine holds its address.
  engine::ManualClock wall{1'000'000.0};
  engine::PhysicsWorld physics;  // outlives the engine and its scene
  std::unique_ptr<engine::Engine> engine_;
  engine::GameObject* region = nullptr;
};
