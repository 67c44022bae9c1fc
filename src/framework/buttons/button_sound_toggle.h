#pragma once
// Switches the sound effects on and off. The click sounds before the switch
// is stored, so turning sound off still clicks and turning it on is silent.
#include "framework/buttons/t_button.h"

class ButtonSoundToggle : public TButton {
 public:
  void Start() override;
  void OnButtonClick() override;
};
