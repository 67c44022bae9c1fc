#pragma once
// The framework's pop-ups on the gallery: a button that opens an OK dialog
// over a dimming overlay, and one that shows a toast.
namespace engine {
class GameObject;
class Scene;
class SpriteLibrary;
}  // namespace engine

namespace scenes {

/// Adds the dialog controller, the overlay, an OK dialog template, the toast
/// panel and two buttons ("Dialog" and "Toast") under `canvas`. Call it at the
/// end of building the gallery.
void AddGalleryDialogAndToast(engine::Scene& scene, engine::GameObject* canvas,
                              engine::SpriteLibrary& sprites);

}  // namespace scenes
