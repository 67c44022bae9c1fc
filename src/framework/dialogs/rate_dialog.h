#pragma once
// Asks the player to rate the game; yes opens the store page and remembers
// that the player was sent there.
#include "framework/dialogs/yes_no_dialog.h"

class RateDialog : public YesNoDialog {
 public:
  void OnYesClick() override;
  void OnNoClick() override;
};
