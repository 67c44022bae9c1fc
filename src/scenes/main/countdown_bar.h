#pragma once
// Drains the continue offer's bar with its count-down: full when the offer
// opens, empty at the moment the offer is withdrawn (the label shows 10 down
// to 0, one second each, so the bar spans those eleven seconds). It stands
// still while the count-down does (the application away), and it only moves
// the bar's fill: the offer itself enables and disables the bar.
#include "engine/behaviour.h"

class ContinueFrame;
namespace engine {
class Image;
}

namespace scenes {

class CountdownBar : public engine::Behaviour {
 public:
  ContinueFrame* frame = nullptr;
  engine::Image* bar = nullptr;

  void Update() override;

 private:
  int shownValue_ = -1;
  /// Game time into the second the label shows now.
  float intoSecond_ = 0;
};

}  // namespace scenes
