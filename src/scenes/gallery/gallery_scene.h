#pragma once
// A demonstration screen of the drawing layer: background tiles and world
// sprites, labels of several sizes and alignments, a button, a toggle, a
// password field, a horizontal scroll view and a progress bar. It stands in
// for the game's scenes until they exist, and shows at a glance whether
// drawing works.
namespace engine {
class Scene;
class SpriteLibrary;
}  // namespace engine

namespace scenes {

inline constexpr const char* kGallerySceneName = "Gallery";

/// Builds the gallery into `scene`, taking pictures from `sprites` (a
/// missing picture leaves a plain coloured rectangle).
void BuildGalleryScene(engine::Scene& scene, engine::SpriteLibrary& sprites);

}  // namespace scenes
