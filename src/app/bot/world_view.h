#pragma once
// What the autoplay bot sees of the Main scene in one frame: the rocket, the
// shield, every obstacle body with its motion and every ruby. Read fresh each
// frame; the lists keep their storage between frames.
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace engine {
class Transform;
}
namespace scenes {
struct MainSceneRefs;
}

namespace app {

struct SeenObstacle {
  uint64_t key = 0;  // the object's id, stable while it lives
  engine::Vec2 position;
  /// Current velocity, the ride with the track included.
  engine::Vec2 velocity;
  /// Constant acceleration (gravity) acting on it; zero while it rides.
  engine::Vec2 acceleration;
  /// Radius of a circle that contains its colliders.
  float radius = 0.5f;

  engine::Vec2 PositionAt(float t) const {
    return position + velocity * t + acceleration * (0.5f * t * t);
  }
};

struct WorldView {
  engine::Vec2 rocket;
  float rocketRadius = 0.6f;
  engine::Vec2 shield;
  float shieldRadius = 0.5f;
  bool shieldSolid = false;
  std::vector<SeenObstacle> obstacles;
  std::vector<engine::Vec2> rubies;

  /// What a reading takes in: everything the physics knows, or only what is
  /// drawn (positions and sizes; motion left at zero for the reader to judge).
  enum class Sight { kPhysics, kDrawn };

  /// Fills the view from the scene's refs. `playing`: the track is moving, so
  /// riding obstacles move with it.
  void Read(const scenes::MainSceneRefs& refs, bool playing, Sight sight = Sight::kPhysics);

 private:
  std::vector<engine::Transform*> walk_;
};

}  // namespace app
