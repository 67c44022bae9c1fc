#pragma once
// A plain obstacle that turns at a steady rate once it is below a height.
#include "track/obstacle.h"

class RotateStaticObstacle : public StaticObstacle {
 public:
  /// Turn clockwise (negative angle) if true.
  bool clockwise = false;
  /// Degrees per second.
  int rotateForce = 0;
  /// World height below which it turns.
  int startPosY = 0;

  void Update() override;
};
