#pragma once
// "Quit the game?": yes ends the application.
#include "framework/dialogs/yes_no_dialog.h"

class QuitGameDialog : public YesNoDialog {
 public:
  void Start() override;
  void Quit();
};
