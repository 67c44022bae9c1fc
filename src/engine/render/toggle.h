#pragma once
// An on/off switch: a click flips isOn and tells onValueChanged; the
// checkmark graphic shows while it is on.
#include "engine/event.h"
#include "engine/render/selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  /// Shown while on, hidden while off.
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  /// Sets the state; listeners hear of it only when it changes.
  void SetIsOn(bool on);
  /// Sets the state without telling the listeners (restoring stored values).
  void SetIsOnWithoutNotify(bool on);

  void OnEnable() override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void ShowCheckmark();
  bool isOn_ = true;
};

}  // namespace engine
