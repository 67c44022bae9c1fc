#pragma once
// A button: a click (press and release on it, no drag) calls the onClick
// listeners while the button is interactable and active.
#include "engine/event.h"
#include "engine/render/selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& e) override;
  /// Clicks the button as a player would (the bot, keyboard shortcuts):
  /// nothing happens unless it is interactable and active.
  void Press();
};

}  // namespace engine
