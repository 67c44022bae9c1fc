#pragma once
// A group that keeps producing obstacles: one at once when it starts, then one
// every second of game time, each pushed to the right, until the group goes.
#include "engine/routine.h"
#include "engine/scene.h"
#include "track/group_obstacle.h"

class Obstacle;

class SpecialGroupObstacle : public GroupObstacle {
 public:
  /// Local position in the group where new obstacles appear.
  static constexpr float kSpawnLocalX = -4.0f;
  /// The push each new obstacle gets once, as a force for one step.
  static constexpr float kPushForce = 1000.0f;

  /// The obstacle it produces.
  engine::Template obstaclePrefab;

  void Start() override;
  /// Creates one obstacle in the group and returns it (null if the template
  /// builds no obstacle).
  Obstacle* SpawnNewObstacle();
  engine::Routine IESpawnObstacles();
};
