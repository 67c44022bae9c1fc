#pragma once
// Draws the rocket's rope: the line renderer on the same object follows the
// rope's points and shows only while the rope's drawing is switched on.
#include "engine/behaviour.h"

namespace engine {
class LineRenderer;
class Rope;
}  // namespace engine

namespace scenes {

class RopeLine : public engine::Behaviour {
 public:
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Rope* rope_ = nullptr;
  engine::LineRenderer* line_ = nullptr;
};

}  // namespace scenes
