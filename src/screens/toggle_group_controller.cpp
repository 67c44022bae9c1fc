#include "screens/toggle_group_controller.h"

#include "engine/game_object.h"
#include "engine/render/toggle.h"

// The two toggles act as one group: exactly one tab is on, and a tap on the
// tab that is already on leaves it on.
void ToggleGroupController::Awake() {
  if (toggle) {
    listener_ = toggle->onValueChanged.AddListener([this](bool on) {
      if (!on && toggleStars && !toggleStars->isOn()) {
        toggle->SetIsOnWithoutNotify(true);
        return;
      }
      if (on && toggleStars) toggleStars->SetIsOnWithoutNotify(false);
      Show(on);
    });
  }
  if (toggleStars) {
    starsListener_ = toggleStars->onValueChanged.AddListener([this](bool on) {
      if (!on) {
        toggleStars->SetIsOnWithoutNotify(true);
      } else if (toggle) {
        toggle->SetIsOn(false);
      }
    });
  }
}

void ToggleGroupController::OnDestroy() {
  if (toggle && listener_) toggle->onValueChanged.RemoveListener(listener_);
  if (toggleStars && starsListener_) toggleStars->onValueChanged.RemoveListener(starsListener_);
  listener_ = starsListener_ = 0;
}

void ToggleGroupController::OnDisable() {
  if (toggle) toggle->SetIsOnWithoutNotify(true);
  if (toggleStars) toggleStars->SetIsOnWithoutNotify(false);
  Show(true);
}

void ToggleGroupController::Show(bool characters) {
  if (character) character->SetActive(characters);
  if (stars) stars->SetActive(!characters);
}
