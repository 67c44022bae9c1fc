#pragma once
// The rocket wears the chosen character on the home screen and while a
// challenge level waits, not only once a run has begun: a break or a reset
// hides the porthole's icon, and this brings it back there.
#include "engine/behaviour.h"

namespace engine {
class GameObject;
}

namespace scenes {

class IconAtHome : public engine::Behaviour {
 public:
  /// The porthole's icon object.
  engine::GameObject* icon = nullptr;

  void LateUpdate() override;
};

}  // namespace scenes
