#include "track/rotate_static_obstacle.h"

#include "engine/engine.h"
#include "engine/transform.h"

void RotateStaticObstacle::Update() {
  if (!UpdateObstacle()) return;
  // Frame time is scaled, so the turning stops with a pause but not with the
  // game state.
  if (transform().position().y < static_cast<float>(startPosY)) {
    float step = time().deltaTime * static_cast<float>(rotateForce);
    transform().SetLocalRotation(transform().localRotation() + (clockwise ? -step : step));
  }
}
