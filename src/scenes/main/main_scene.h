#pragma once
// The game scene: the track, the rocket and shield, the obstacle region and
// catalogue, the Classic and Challenge displays, the home, guide, shop and
// result frames, the pop-ups and the sound, wired to the game controller.
namespace engine {
class Scene;
}

namespace scenes {

class GameServices;

inline constexpr const char* kMainSceneName = "Main";

/// Builds the Main scene into `scene` with pictures and sounds from
/// `services` (which must outlive the scene).
void BuildMainScene(engine::Scene& scene, GameServices& services);

}  // namespace scenes
