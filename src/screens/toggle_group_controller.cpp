#include "screens/toggle_group_controller.h"

#include "engine/game_object.h"
#include "engine/render/toggle.h"

// The two toggles act as one group: exactly one tab is on, and a tap on the
// tab that is already on leaves it on.
void ToggleGroupController::Awake() {
  if (toggle) {
    toggleChanged_ = toggle->onValueChanged.Connect([this](bool on) {
      if (!on && toggleStars && !toggleStars->isOn()) {
        toggle->SetIsOnWithoutNotify(true);
        return;
      }
      if (on && toggleStars) toggleStars->SetIsOnWithoutNotify(false);
      Show(on);
    });
  }
  if (toggleStars) {
    starsChanged_ = toggleStars->onValueChanged.Connect([this](bool on) {
      if (!on) {
        toggleStars->SetIsOnWithoutNotify(true);
      } else if (toggle) {
        toggle->SetIsOn(false);
      }
    });
  }
}

void ToggleGroupController::OnDestroy() {
  toggleChanged_.Disconnect();
  starsChanged_.Disconnect();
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
