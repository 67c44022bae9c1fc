#pragma once
// The full-screen cover used for scene changes: "fade_out" covers the screen,
// the new scene loads once it is covered, and the next scene's fader uncovers
// it with "fade_in". The animator's state "ScreenFader_Out" is the covered
// screen.
#include <functional>

#include "engine/behaviour.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

class ScreenFader : public engine::Behaviour {
 public:
  static constexpr float DURATION = 0.37f;
  static constexpr const char* kCoveredState = "ScreenFader_Out";
  static ScreenFader* instance;

  /// The overlay image and the animator on the same object (found at creation
  /// when not set).
  engine::Image* overlay = nullptr;
  engine::Animator* anim = nullptr;

  /// Covers the screen; `onComplete` runs once it is covered.
  void FadeOut(std::function<void()> onComplete = {});
  /// Uncovers the screen; the overlay goes off and `onComplete` runs at the end.
  void FadeIn(std::function<void()> onComplete = {});
  /// Covers the screen, then loads the scene with that build index.
  void GotoScene(int sceneIndex);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnSceneLoaded();
  /// Jumps to the covered state with the overlay on.
  void StartCovered();
  engine::Connection sceneLoaded_;
};
