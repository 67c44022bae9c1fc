#pragma once
// The start-up behaviour of the first scene: fixes the frame rate the game
// aims at.
#include "engine/behaviour.h"

class FirstSceneController : public engine::Behaviour {
 public:
  static constexpr int kTargetFrameRate = 60;
  static FirstSceneController* instance;

  void Awake() override;
  void OnDestroy() override;
};
