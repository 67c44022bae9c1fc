#pragma once
// What buttons and toggles share: an `interactable` switch and a colour tint
// on a target graphic for the normal, pressed and disabled states. The tint
// goes into Graphic::stateTint, so the graphic's own colour is left alone.
#include "engine/game_object.h"
#include "engine/pointer_events.h"
#include "engine/render/graphic.h"

namespace engine {

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  /// Defaults to the first graphic on the same object (looked up in Awake).
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor = Color::Hex(0xc8c8c8);
  Color disabledColor = Color::Hex(0xc8c8c8, 0.5f);

  /// Whether a click would act now.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  bool pressed() const { return pressed_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override { ApplyTint(); }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 protected:
  void ApplyTint();

 private:
  bool pressed_ = false;
};

}  // namespace engine
