#pragma once
// The leaderboard behaviour every scene of the game carries, bound to the
// process-wide game-services and analytics layers.
namespace engine {
class Scene;
}
class Leaderbord;

namespace scenes {

class GameServices;

Leaderbord* AddLeaderbord(engine::Scene& scene, GameServices& services);

}  // namespace scenes
