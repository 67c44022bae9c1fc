/*
 * Turns the pressed flag and the interactable switch into a tint on the target graphic, reapplied
 * every LateUpdate so that direct changes to the public fields show.
 */
#include "engine/render/selectable.h"

namespace engine {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  pressed_ = false;
  ApplyTint();
}

void Selectable::OnDisable() {
  pressed_ = false;
  if (Graphic* g = targetGraphic.get()) g->stateTint = Color::White();
}

void Selectable::OnPointerDown(PointerEventData& /*e*/) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& /*e*/) {
  // Not gated by IsInteractable, so a press still ends if the control was switched off meanwhile.
  pressed_ = false;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  // Disabled outranks pressed.
  if (!interactable) {
    g->stateTint = disabledColor;
  } else {
    g->stateTint = pressed_ ? pressedColor : normalColor;
  }
}

}  // namespace engine
