#pragma once
// Switches the music on and off.
#include "framework/buttons/t_button.h"

class ButtonMusicToggle : public TButton {
 public:
  void Start() override;
  void OnButtonClick() override;
};
