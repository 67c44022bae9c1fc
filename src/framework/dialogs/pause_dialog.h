#pragma once
// The pause panel: music and sound switches, "menu" (back to the first scene)
// and "continue". Either answer keeps the switches as the player left them.
#include "framework/dialogs/yes_no_dialog.h"

namespace engine {
class Toggle;
}

class PauseDialog : public YesNoDialog {
 public:
  engine::Toggle* music = nullptr;
  engine::Toggle* sound = nullptr;

  void Start() override;
  void SaveSetting();
  void ContinueClick();
  void MenuClick();
  void GotoMenu();
  void OnToggleChanged();
};
