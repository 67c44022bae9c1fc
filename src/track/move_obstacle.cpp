/*
 * Runs the shared obstacle frame first, then starts the timer if due, then checks both triggers
 * while the body is still kinematic.
 */
#include "track/move_obstacle.h"

#include "engine/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/transform.h"

void MoveObstacle::Start() {
  Obstacle::Start();
}

double MoveObstacle::NowMilliseconds() {
  return engine().wallClock().LocalSecondsSince1970() * 1000.0;
}

void MoveObstacle::Update() {
  // False means the object has just been destroyed, so nothing further may be done with it.
  if (!UpdateObstacle()) return;
  float y = transform().position().y;
  if (fallInTime && !timeStart && y < static_cast<float>(startTimingPosY)) {
    startTime = NowMilliseconds();
    timeStart = true;
  }
  // Only a waiting (kinematic) body can fire: once it falls, it never fires again.
  if (!rigid || !rigid->isKinematic()) return;
  bool byPosition = fallInPos && y < static_cast<float>(startFallPosY);
  // A startFallTime of 1.5 fires once more than 1500 ms have passed.
  bool byTime = fallInTime && timeStart &&
                NowMilliseconds() - startTime > static_cast<double>(startFallTime) * 1000.0;
  if (!byPosition && !byTime) return;
  // Must come before the torque and forces, which a kinematic body ignores.
  StartFall(false);
  if (autoRotate) rigid->AddTorque(static_cast<float>(rotateForce) * (clockwiseRotate ? -1 : 1));
  if (hasLeftForce) rigid->AddForce({-static_cast<float>(leftForce), 0});
  if (hasUpForce) rigid->AddForce({0, static_cast<float>(upForce)});
}
