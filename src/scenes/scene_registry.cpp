/*
 * Ties each scene name to a builder that makes its contents when the scene is loaded; registering
 * builds nothing, and the order of the calls is the build order.
 */
#include "scenes/scene_registry.h"

#include "engine/engine.h"
#include "scenes/gallery/gallery_scene.h"
#include "scenes/main/main_scene.h"
#include "scenes/services.h"
#include "scenes/splash/splash_scene.h"

namespace scenes {

void RegisterGameScenes(engine::Engine& engine, GameServices& services) {
  engine.scenes.Register(kSplashSceneName,
                         [&services](engine::Scene& scene) { BuildSplashScene(scene, services); });
  engine.scenes.Register(kMainSceneName,
                         [&services](engine::Scene& scene) { BuildMainScene(scene, services); });
  // The gallery gets only the sprite library, fetched when its builder runs.
  engine.scenes.Register(kGallerySceneName, [&services](engine::Scene& scene) {
    BuildGalleryScene(scene, services.sprites());
  });
}

}  // namespace scenes
