#pragma once
// The challenge level list: one LevelButton per level, in level order. The
// highest open level follows the challenge progress, so every time the list
// is shown it first moves "unlocked_level" up to the stored challenge level
// (it never moves it down), then refreshes each button's picture and shows a
// level's number only where the picture has no lock on it.
#include <vector>

#include "engine/behaviour.h"

class LevelButton;
namespace engine {
class GameObject;
}

class LevelList : public engine::Behaviour {
 public:
  /// The buttons in level order, and the number label on each (same order).
  std::vector<LevelButton*> buttons;
  std::vector<engine::GameObject*> numbers;

  /// Brings the pictures and numbers in line with the stored progress.
  void Refresh();

  void OnEnable() override;
  /// The refresh waits for the frame's end: the buttons below this object
  /// wake after it, and a button knows its level only once awake.
  void LateUpdate() override;

 private:
  bool stale_ = true;
};
