#pragma once
// A two-state button whose picture follows its state.
#include <memory>

#include "framework/buttons/my_button.h"

namespace engine {
class Sprite;
}

class TButton : public MyButton {
 public:
  bool isOn = false;
  std::shared_ptr<engine::Sprite> on;
  std::shared_ptr<engine::Sprite> off;

  bool IsOn() const { return isOn; }
  /// Shows `on` or `off` on the image of the same object.
  void UpdateButtons();
  void OnButtonClick() override;
};
