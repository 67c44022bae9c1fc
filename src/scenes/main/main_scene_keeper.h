#pragma once
// Holds the Main scene's refs for tools outside the game while the scene
// lives: they are published when the scene wakes and withdrawn when it goes.
#include "engine/behaviour.h"
#include "scenes/main/main_scene_refs.h"

namespace scenes {

class MainSceneKeeper : public engine::Behaviour {
 public:
  MainSceneRefs refs;
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace scenes
