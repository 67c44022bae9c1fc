/*
 * Moves the group only during play but tests the lower limit every frame, so a group already below
 * it goes even while play is halted.
 */
#include "track/group_obstacle.h"

#include "engine/engine.h"
#include "engine/scene.h"
#include "game/main_controller.h"
#include "track/track_motion.h"

void GroupObstacle::Update() {
  if (MainController::IsPlaying()) track_motion::Ride(transform(), time().deltaTime);
  if (transform().position().y < track_motion::kLeaveBelowY) scene().Destroy(&gameObject());
}
