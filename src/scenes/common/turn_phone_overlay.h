#pragma once
// A phone (or a browser on one) held sideways: the game cannot be played on
// its side, so a picture asking to turn the phone covers the screen and takes
// every touch until it stands upright again. The scene decides what else
// happens when it is turned (Main freezes a run in play).
#include <functional>

#include "engine/behaviour.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace scenes {

namespace ui {
struct Builder;
}

class TurnPhoneOverlay : public engine::Behaviour {
 public:
  /// Shown while the phone is held sideways.
  engine::GameObject* cover = nullptr;
  /// Called once each time the phone is turned sideways.
  std::function<void()> onTurnedSideways;

  void Awake() override;
  void Update() override;
  /// The bars go back to black with the scene that coloured them.
  void OnDestroy() override;

 private:
  bool shown_ = false;
};

/// The overlay on a canvas of its own at `sortingOrder`, above everything
/// the scene shows: a dark cover over the whole screen with the picture of
/// the phone turning upright.
TurnPhoneOverlay* BuildTurnPhoneOverlay(engine::Scene& scene, const ui::Builder& ui,
                                        int sortingOrder);

}  // namespace scenes
