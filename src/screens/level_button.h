#pragma once
// One button of a level list: shows whether its level is locked, the highest
// open one or passed, and records the chosen level when clicked.
#include <memory>

#include "engine/behaviour.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

class LevelButton : public engine::Behaviour {
 public:
  std::shared_ptr<engine::Sprite> lockSprite, currentSprite, passSprite;
  /// Position among the siblings + 1, taken at creation.
  int level = 0;
  int unlockLvl = 1;
  /// Own image, looked up at creation.
  engine::Image* image = nullptr;

  void UpdateLevelState();
  void OnClick();

  void Awake() override;
};
