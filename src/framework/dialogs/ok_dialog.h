#pragma once
// A message with a single button.
#include <functional>

#include "framework/dialogs/dialog.h"

namespace engine {
class GameObject;
}

class OkDialog : public Dialog {
 public:
  std::function<void()> onOkClick;
  engine::GameObject* title = nullptr;
  engine::GameObject* message = nullptr;

  virtual void OnOkClick();
};
