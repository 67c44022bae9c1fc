/*
 * Sends pointer clicks and direct presses through one interactability check.
 */
#include "engine/render/button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& /*e*/) {
  Press();
}

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
