#pragma once
// The continue offer's line under its title follows the mode the run was in:
// the best score after a Classic run, the level being played after a
// Challenge run (a best score means nothing there). Set each time the
// offer's panel is shown.
#include "engine/behaviour.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace scenes {

class OfferModeRows : public engine::Behaviour {
 public:
  /// Shown after a Classic run only.
  engine::GameObject* classicRow = nullptr;
  /// Shown after a Challenge run only; `levelText` gets "LEVEL <n>".
  engine::GameObject* challengeRow = nullptr;
  engine::Text* levelText = nullptr;

  void OnEnable() override;
};

}  // namespace scenes
