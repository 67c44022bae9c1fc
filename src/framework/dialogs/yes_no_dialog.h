#pragma once
// A question with two answers; either answer clicks, runs its callback and
// closes the dialog.
#include <functional>

#include "framework/dialogs/dialog.h"

namespace engine {
class GameObject;
}

class YesNoDialog : public Dialog {
 public:
  std::function<void()> onYesClick;
  std::function<void()> onNoClick;
  /// Label objects; optional.
  engine::GameObject* title = nullptr;
  engine::GameObject* message = nullptr;

  virtual void OnYesClick();
  virtual void OnNoClick();
};
