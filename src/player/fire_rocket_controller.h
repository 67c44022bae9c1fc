#pragma once
// The rocket's flame: a flip-book that shows the next picture on every
// rendered frame, whatever the time scale.
#include <memory>
#include <vector>

#include "engine/behaviour.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

class FireRocketController : public engine::Behaviour {
 public:
  /// The flame pictures in playing order.
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  /// The flame object's own renderer, looked up at creation.
  engine::SpriteRenderer* curSprite = nullptr;
  /// The flame plays while true.
  bool isShowFire = false;
  /// Index of the picture shown next.
  int curId = 0;

  void Awake() override;
  void Update() override;
};
