#pragma once
// A collectable worth one unit of the balance. The shield picks it up through
// its trigger; a ruby the shield missed removes itself once it has fallen well
// below the screen.
#include "engine/behaviour.h"

class Ruby : public engine::Behaviour {
 public:
  /// World height below which a ruby is gone for good.
  static constexpr float kLeaveBelowY = -20.0f;

  void Update() override;
};
