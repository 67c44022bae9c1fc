#pragma once
// Lays the shown children of its object out in one row, evenly spaced and
// centred, so a row that hides one of its buttons (the continue offer's
// Challenge button in Challenge mode) does not leave a gap at one end.
#include "engine/behaviour.h"

namespace scenes {

class CentredRow : public engine::Behaviour {
 public:
  /// Distance between the centres of neighbouring children, canvas units.
  float spacing = 250;

  void LateUpdate() override;
};

}  // namespace scenes
