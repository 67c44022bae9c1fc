#pragma once
// While a HUD's pause toggle shows the run frozen, the field is dimmed and a
// caption says so: the toggle's glyph alone is easy to miss.
#include "engine/behaviour.h"

class PauseController;
namespace engine {
class GameObject;
}

namespace scenes {

class PausedCue : public engine::Behaviour {
 public:
  PauseController* toggle = nullptr;
  /// The dim layer with its caption, under the HUD's controls.
  engine::GameObject* cue = nullptr;

  /// Whether the toggle is on screen showing its frozen picture.
  bool Frozen() const;
  void LateUpdate() override;
};

}  // namespace scenes
