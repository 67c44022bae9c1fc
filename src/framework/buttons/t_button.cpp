/*
 * Flips the state on each click, after the base handler, then swaps the picture to match.
 */
#include "framework/buttons/t_button.h"

#include "engine/game_object.h"
#include "engine/render/image.h"

void TButton::UpdateButtons() {
  if (auto* image = gameObject().GetComponent<engine::Image>()) image->sprite = isOn ? on : off;
}

void TButton::OnButtonClick() {
  MyButton::OnButtonClick();
  isOn = !isOn;
  UpdateButtons();
}
