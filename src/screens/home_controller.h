#pragma once
// The home buttons of the splash scene: start the game or open the settings.
#include "engine/behaviour.h"

class HomeController : public engine::Behaviour {
 public:
  static constexpr int PLAY = 0;
  static constexpr int SETTINGS = 1;
  /// Build index of the game scene.
  static constexpr int kGameSceneIndex = 1;

  /// PLAY loads the game scene at once (no fade); SETTINGS opens the settings
  /// dialog over the current one. Every index plays the click.
  void OnClick(int index);
};
