#pragma once
// An obstacle that waits kinematic on the track and starts to fall by itself:
// when it comes below a height, or a time after it came below another height
// (wall-clock time, so the timer runs through a pause), or both, whichever is
// met first. On falling it may get a spin, a push to the left and a push up.
// It fires at most once.
#include "track/obstacle.h"

/// What a template says about how the obstacle starts to fall; the behaviour
/// carries these as its own fields.
struct MoveSettings {
  bool autoRotate = false;
  /// The spin is clockwise (negative torque) if true.
  bool clockwiseRotate = false;
  /// Torque of the spin.
  int rotateForce = 0;
  bool hasLeftForce = false;
  int leftForce = 0;
  bool hasUpForce = false;
  int upForce = 0;
  /// Fall when below `startFallPosY` (world height).
  bool fallInPos = false;
  int startFallPosY = 0;
  /// Fall `startFallTime` seconds after coming below `startTimingPosY`.
  bool fallInTime = false;
  int startTimingPosY = 0;
  float startFallTime = 0;
  /// Contacts do not release it; only its own triggers do.
  bool staticUntilMove = false;
};

class MoveObstacle : public Obstacle, public MoveSettings {
 public:
  /// Wall-clock milliseconds when the timer started.
  double startTime = 0;
  bool timeStart = false;

  void Start() override;
  void Update() override;

 protected:
  bool IgnoresKnocks() const override { return staticUntilMove; }

 private:
  double NowMilliseconds();
};
