/*
 * Sets the engine's target frame rate on waking and publishes itself as `instance` until
 * destroyed.
 */
#include "framework/utils/first_scene_controller.h"

#include "engine/engine.h"

FirstSceneController* FirstSceneController::instance = nullptr;

void FirstSceneController::Awake() {
  instance = this;
  engine().time.targetFrameRate = kTargetFrameRate;
}

void FirstSceneController::OnDestroy() {
  if (instance == this) instance = nullptr;
}
