#pragma once
// The splash scene, first in the build: the rewards wallet's panel with its
// two store buttons, then the maker's logo, mascot and site link, while the
// game scene loads behind it.
namespace engine {
class Scene;
}

namespace scenes {

class GameServices;

inline constexpr const char* kSplashSceneName = "Splash";

void BuildSplashScene(engine::Scene& scene, GameServices& services);

}  // namespace scenes
