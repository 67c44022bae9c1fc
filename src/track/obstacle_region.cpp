/*
 * Places a group under the obstacle region, empties the region, and slows what is in it. All three
 * work on the region's direct children, so pieces nested inside a group are reached only through
 * its root.
 */
#include "track/obstacle_region.h"

#include "engine/game_object.h"
#include "engine/physics/rigidbody_2d.h"

namespace {
constexpr float kSlowFactor = 10.0f;
}

engine::GameObject* SpawnObstacleGroup(engine::Scene& scene, const engine::Template& group,
                                       engine::Transform& region, engine::Vec2 localPos) {
  engine::GameObject* root = scene.Instantiate(group, nullptr);
  if (!root) return nullptr;
  root->transform().SetPosition({0, 0});
  root->transform().SetRotation(0);
  root->transform().SetParent(&region, true);
  root->transform().SetLocalPosition(localPos);
  root->transform().SetLocalScale({1, 1});
  return root;
}

void ClearObstacle(engine::Transform& region) {
  // Works on a copy of the child list, so that destroying objects cannot disturb the loop.
  std::vector<engine::Transform*> placed = region.children();
  for (engine::Transform* t : placed) t->gameObject().scene().Destroy(&t->gameObject());
}

void SlowObstacle(engine::Transform& region) {
  for (engine::Transform* t : region.children()) {
    engine::GameObject& o = t->gameObject();
    if (!o.CompareTag("Obstacle")) continue;
    if (auto* rb = o.GetComponent<engine::Rigidbody2D>()) {
      // Repeated calls multiply: an angular drag of 0.05 becomes 0.5, then 5. A drag of 0 stays 0.
      rb->SetLinearDrag(rb->linearDrag() * kSlowFactor);
      rb->SetAngularDrag(rb->angularDrag() * kSlowFactor);
    }
  }
}
