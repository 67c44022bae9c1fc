#pragma once
// The root of a placed obstacle group: rides with the track while the game is
// playing and removes itself, with whatever is still under it, once it is
// below the play area.
#include "engine/behaviour.h"

class GroupObstacle : public engine::Behaviour {
 public:
  void Update() override;
};
