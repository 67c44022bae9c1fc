/*
 * Runs an endless routine that makes an obstacle, pushes it and waits a second. Start launches the
 * routine, which calls SpawnNewObstacle each round; obstaclePrefab must be set by then, or each
 * round only logs an error.
 */
#include "track/producing_group_obstacle.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/rigidbody_2d.h"
#include "track/obstacle.h"

void SpecialGroupObstacle::Start() {
  StartRoutine(IESpawnObstacles());
}

Obstacle* SpecialGroupObstacle::SpawnNewObstacle() {
  if (!obstaclePrefab) {
    engine::Log::Error("special group \"{}\" has no obstacle to produce", gameObject().name());
    return nullptr;
  }
  engine::GameObject* made = scene().Instantiate(obstaclePrefab, nullptr);
  if (!made) return nullptr;
  made->transform().SetPosition({0, 0});
  made->transform().SetRotation(0);
  made->SetParent(&gameObject(), true);
  // Set after the parent, because a local position is measured from the group.
  made->transform().SetLocalPosition({kSpawnLocalX, 0});
  made->transform().SetLocalScale({1, 1});
  return made->GetComponent<Obstacle>();
}

engine::Routine SpecialGroupObstacle::IESpawnObstacles() {
  for (;;) {
    // A null result skips the push but not the wait, so the routine carries on with the next
    // round.
    if (Obstacle* ob = SpawnNewObstacle()) {
      if (auto* rb = ob->gameObject().GetComponent<engine::Rigidbody2D>()) {
        rb->AddForce({kPushForce, 0});
      }
    }
    co_await engine::Wait(1.0);
  }
}
