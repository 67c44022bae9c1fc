/*
 * Keeps an on/off state and its checkmark in step; a click goes through SetIsOn, which updates the
 * mark before the listeners run.
 */
#include "engine/render/toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) {
    // The graphic may have been assigned since the last change.
    ShowCheckmark();
    return;
  }
  isOn_ = on;
  ShowCheckmark();
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowCheckmark();
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowCheckmark();
}

void Toggle::OnPointerClick(PointerEventData& /*e*/) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowCheckmark() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

}  // namespace engine
