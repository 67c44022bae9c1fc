#pragma once
// Loads a scene when asked, or when its key goes down while no dialog is up.
#include "engine/behaviour.h"

class GotoScene : public engine::Behaviour {
 public:
  int sceneIndex = 0;
  bool useScreenFader = false;
  bool useKeyCode = false;
  /// An engine::Key code.
  int keyCode = 0;

  void LoadScene();
  void Update() override;
};
