#pragma once
// Operations on everything placed in the obstacle region: placing a group,
// clearing the region and braking the free obstacles.
#include "engine/math.h"
#include "engine/scene.h"

namespace engine {
class Transform;
}

/// Builds `group` at the world origin, then puts it under `region` at
/// `localPos` with unit scale. Returns the group's root.
engine::GameObject* SpawnObstacleGroup(engine::Scene& scene, const engine::Template& group,
                                       engine::Transform& region, engine::Vec2 localPos);
/// Destroys every direct child of `region` (at the end of the frame).
void ClearObstacle(engine::Transform& region);
/// Multiplies the linear and angular drag of every direct child of `region`
/// tagged "Obstacle" by 10.
void SlowObstacle(engine::Transform& region);
